#include "app/autoplay/walker.h"

#include <algorithm>

#include "app/autoplay/farm_view.h"
#include "app/autoplay/hand.h"

namespace app::autoplay {
namespace {
// Within this distance the stick eases off, down to a deflection that still moves the
// player (the player stands for axes of 0.1 and less).
constexpr float kEaseDistance = 1.5f;
constexpr float kSlowestDeflection = 0.3f;
// Stuck: no step closer by kProgress within kStuckPatience frames; then aside for kDetourFrames.
constexpr float kProgress = 0.05f;
constexpr int kStuckPatience = 40;
constexpr int kDetourFrames = 35;

// Screen points the thumb may come down on, as fractions of the screen: low in the
// middle, where the stick is drawn, then further out.
constexpr glm::vec2 kThumbSpots[] = {{0.5f, 0.3f}, {0.3f, 0.3f}, {0.5f, 0.45f}, {0.3f, 0.5f}, {0.5f, 0.6f}};

glm::vec2 Ground(glm::vec3 p) { return {p.x, p.z}; }

glm::vec2 FreeThumbSpot(const FarmView& view) {
  const glm::vec2 screen = view.ScreenSize();
  for (glm::vec2 spot : kThumbSpots) {
    if (!view.OverInterface(spot * screen)) return spot * screen;
  }
  return kThumbSpots[0] * screen;
}
}  // namespace

glm::vec2 StickToward(glm::vec2 toTarget, float distance) {
  if (distance <= 0.0f) return {0.0f, 0.0f};
  const float deflection = std::clamp(distance / kEaseDistance, kSlowestDeflection, 1.0f);
  return toTarget / distance * deflection;
}

void Walker::Restart(glm::vec3 target, float distance) {
  target_ = target;
  best_ = distance;
  sinceBest_ = 0;
  detour_ = 0;
}

glm::vec2 Walker::Axes(glm::vec2 toTarget, float distance) {
  if (distance < best_ - kProgress) {
    best_ = distance;
    sinceBest_ = 0;
  } else if (++sinceBest_ > kStuckPatience && detour_ == 0) {
    detour_ = kDetourFrames;
    detourSide_ = -detourSide_;
    sinceBest_ = 0;
  }
  const glm::vec2 ahead = StickToward(toTarget, distance);
  if (detour_ == 0) return ahead;
  --detour_;
  // Aside at a right angle, still leaning a little toward the target.
  const glm::vec2 aside = detourSide_ * glm::vec2(-toTarget.y, toTarget.x) / distance;
  return glm::normalize(aside + 0.3f * toTarget / distance);
}

bool Walker::Toward(glm::vec3 target, float radius, const FarmView& view, Hand& hand) {
  const glm::vec2 toTarget = Ground(target) - Ground(view.PlayerPosition());
  const float distance = glm::length(toTarget);
  if (target != target_) Restart(target, distance);
  if (distance <= radius) {
    hand.Lift();
    return !hand.IsDown();
  }
  const glm::vec2 spot = hand.IsSteering() ? glm::vec2(0.0f) : FreeThumbSpot(view);
  hand.Steer(Axes(toTarget, distance), spot, view.StickRingPixels());
  return false;
}

}  // namespace app::autoplay
