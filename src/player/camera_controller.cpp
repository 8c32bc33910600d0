#include "player/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/mesh_renderer.h"

namespace game {

BEEYARD_COMPONENT(CameraController);

namespace {
constexpr float kFollowTurnRate = 10.0f;  // the follow eases its orientation back this fast
constexpr float kCameraArrivalDistance = 0.15f;
// Room the framed parts keep from the screen's edges, as shares of the half screen, and
// below the counters, as a share of the screen's height.
constexpr float kSideRoom = 0.03f;
constexpr float kBottomRoom = 0.05f;
constexpr float kGapBelowCounters = 0.015f;
// Of the height the parts leave free (a tall screen's), the share above them: the rest
// goes below, where the thumb and the stick are.
constexpr float kSlackAbove = 1.0f / 3.0f;
}  // namespace

void CameraController::Start() {
  StartRot = transform().EulerAngles();
  startPos_ = transform().Position();
  offset = FollowTarget->Position() - transform().Position();
}

// The follow blend is per frame, not per second: it depends on the frame rate.
void CameraController::LateUpdate() {
  FrameView();
  if (!followPlayer || !isInSceneView) return;
  Transform& t = transform();
  glm::vec3 desired = FollowTarget->Position() - offset;
  t.SetPosition(t.Position() + (desired - t.Position()) * math::Clamp01(smoothSpeed));
  t.SetRotation(math::NormalizedBlend(t.Rotation(), math::Euler(StartRot), Time::deltaTime() * kFollowTurnRate));
}

void CameraController::ChangeViewToScrape() {
  OnLeavingFollowView.Raise();
  followPlayer = false;
  StartRoutine(SmoothMoveTo(CombPos, DesiredRot));
}

void CameraController::FollowPlayer() {
  followPlayer = true;
  isInSceneView = true;
  OnFollowing.Raise();
}

// A glide that starts on the target arrives at once rather than leaving the camera
// stuck with the follow off and every later glide refused.
Routine CameraController::SmoothMoveTo(glm::vec3 targetPosition, glm::vec3 targetRotation) {
  if (!coroutineAllowed) co_return;  // another glide is running
  coroutineAllowed = false;
  const glm::quat target = math::Euler(targetRotation);
  for (;;) {
    Transform& t = transform();
    float dt = Time::deltaTime();
    t.SetPosition(t.Position() + (targetPosition - t.Position()) * math::Clamp01(MoveSpeed * dt));
    t.SetRotation(math::NormalizedBlend(t.Rotation(), target, MoveSpeed * 2.0f * dt));
    if (glm::distance(t.Position(), targetPosition) < kCameraArrivalDistance) {
      Arrive(targetPosition, target);
      co_return;
    }
    co_await WaitFrame{};
  }
}

void CameraController::Arrive(glm::vec3 targetPosition, glm::quat targetRotation) {
  Log("arrived");
  transform().SetPositionAndRotation(targetPosition, targetRotation);
  isInSceneView = !isInSceneView;
  followPlayer = isInSceneView;
  OnViewReached.Raise(isInSceneView);
  coroutineAllowed = true;
}

// ---- the frame for the screen's shape -------------------------------------------------

void CameraController::FrameView() {
  if (!MainCamera) return;
  const glm::ivec2 screen(Screen::width(), Screen::height());
  if (screen != fittedFor_) {
    fittedFor_ = screen;
    FitFollowView();
  }
  const float share = FollowViewShare();
  MainCamera->viewHeightScale = 1.0f + (frameHeightScale_ - 1.0f) * share;
  MainCamera->lensShift = frameShift_ * share;
}

// How far the camera is on its way from the scrape view (0, exactly there) to the follow
// view (1), by its distance from the comb.
float CameraController::FollowViewShare() const {
  const float whole = glm::distance(FollowTarget->Position() - offset, CombPos);
  const float left = glm::distance(transform().Position(), CombPos);
  return left >= whole ? 1.0f : left / whole;
}

// The view height and shift, from the start's place and orientation, at which the corners
// of every framed part's box fall inside the screen's sides, above its bottom and below
// the counters, the comb's below what is over the middle too, as large as they fit.
void CameraController::FitFollowView() {
  frameHeightScale_ = 1.0f;
  frameShift_ = 0.0f;
  if (fittedFor_.x <= 0 || fittedFor_.y <= 0) return;
  const ViewSpread spread = FramedSpread();
  const float top = TopOfRoom(CountersAbove), bottom = -1.0f + kBottomRoom;  // -1 bottom, 1 top of the screen
  if (spread.low > spread.high || top <= bottom) return;
  // Without a comb its spread stays empty: its high is the lowest float, which asks for nothing.
  ViewSpread comb{0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  if (Comb) AddToSpread(*Comb, comb);
  const float combTop = std::max(std::min(top, TopOfRoom(OverTheComb)), bottom + kGapBelowCounters);
  const float aspect = static_cast<float>(fittedFor_.x) / static_cast<float>(fittedFor_.y);
  const float halfHeight =
      std::max({spread.across / (aspect * (1.0f - kSideRoom)), (spread.high - spread.low) / (top - bottom),
                (comb.high - spread.low) / (combTop - bottom)});
  const float plain = std::tan(glm::radians(MainCamera->VerticalFieldOfView(aspect)) * 0.5f);
  frameHeightScale_ = halfHeight / plain;
  const float slack = (top - bottom) - (spread.high - spread.low) / halfHeight;
  // The comb's height asks the parts lower only as far as it must, into the slack below.
  frameShift_ = std::min(top - kSlackAbove * slack - spread.high / halfHeight, combTop - comb.high / halfHeight);
}

// The framed parts' box corners seen from the start: how far across and how low and high,
// as tangents of their angles off the view's axis.
CameraController::ViewSpread CameraController::FramedSpread() const {
  ViewSpread spread{0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  for (const Ref<Transform>& part : FramedAtStart) {
    if (part) AddToSpread(*part, spread);
  }
  return spread;
}

void CameraController::AddToSpread(const Transform& part, ViewSpread& spread) const {
  const glm::quat toView = glm::inverse(math::Euler(StartRot));
  std::optional<Bounds> box = ShownMeshBounds(part);
  for (int corner = 0; box && corner < 8; ++corner) {
    glm::vec3 seen = toView * (box->Corner(corner) - startPos_);
    if (seen.z <= MainCamera->nearClipPlane) continue;
    spread.across = std::max(spread.across, std::abs(seen.x) / seen.z);
    spread.low = std::min(spread.low, seen.y / seen.z);
    spread.high = std::max(spread.high, seen.y / seen.z);
  }
}

// The top of a room, from -1 (the screen's bottom) to 1 (its top): a gap below the lowest
// of the shown elements above it.
float CameraController::TopOfRoom(const std::vector<Ref<UIRect>>& above) const {
  float top = 1.0f;
  for (const Ref<UIRect>& element : above) {
    if (element && element->gameObject().ActiveInHierarchy()) {
      top = std::min(top, 2.0f * element->ScreenMin().y / static_cast<float>(fittedFor_.y) - 1.0f);
    }
  }
  return top - 2.0f * kGapBelowCounters;
}

std::string CameraController::Validate() const {
  if (!FollowTarget) return "FollowTarget must be set";
  return {};
}

}  // namespace game
