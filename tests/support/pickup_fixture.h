#pragma once
// A game session on a small yard for the pickup tests: the player (standing still, speed 0)
// with the pickup volume and the box knocker as on the farm, the interface with its money
// label and coin, the progress store on a fresh save, a floor, and samples (inactive models
// to clone) of both jars, a plain and a physics honey box, a flower and the coin. Frames run at the physics step,
// so every frame has exactly one step.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/game_session.h"
#include "support/run_binary.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace testing_support {

class PickupFixture {
 public:
  static constexpr float kFrame = 0.02f;

  PickupFixture();
  ~PickupFixture();

  engine::Scene& scene() { return session_->scene(); }
  void Frames(int count);
  engine::Transform& Player();
  // A clone of the sample "Samples/<name>" at `at`.
  engine::GameObject& Spawn(const std::string& name, glm::vec3 at);
  int Money() const;
  std::string MoneyLabel();
  // Coins sprung from jars and not yet caught.
  std::vector<engine::GameObject*> Coins();
  int CoinsInFlight() { return static_cast<int>(Coins().size()); }
  int JarsPickedUp();

 private:
  TempDir dir_;
  std::unique_ptr<app::GameSession> session_;
};

}  // namespace testing_support
