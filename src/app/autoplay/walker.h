#pragma once
// Walks the player to a spot on the ground with the joystick. The follow camera looks
// along world +z from behind the player, so on the screen up is world +z and right is
// world +x: the stick is pushed in the world direction (x, z) that the player should go.
// A player that stops getting closer (a fence or a stand in the way) steps aside a while.
#include <glm/glm.hpp>

namespace app::autoplay {

class FarmView;
class Hand;

class Walker {
 public:
  // One frame of walking toward `target`; true once the player stands within `radius`
  // of it on the ground, with the thumb lifted.
  bool Toward(glm::vec3 target, float radius, const FarmView& view, Hand& hand);

 private:
  void Restart(glm::vec3 target, float distance);
  glm::vec2 Axes(glm::vec2 toTarget, float distance);

  glm::vec3 target_{1e9f};
  float best_ = 0.0f;  // the closest the player has come to this target
  int sinceBest_ = 0;  // frames since it came closer
  int detour_ = 0;     // frames of stepping aside left
  float detourSide_ = 1.0f;
};

// The stick's axes for going in world direction `toTarget` (x, z), `distance` away:
// full deflection far off, gentler close by so the player does not overshoot.
glm::vec2 StickToward(glm::vec2 toTarget, float distance);

}  // namespace app::autoplay
