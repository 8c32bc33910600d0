#pragma once
// The game camera. In the follow view it keeps the offset to its follow target that it had
// at start, easing toward the target every frame and back to its starting orientation; in
// the scrape view it stands still over the honeycomb. It tells the interface, which shows
// the buttons of each view, as it leaves and reaches a view (app/farm_wiring.cpp).
//
// The follow view is framed for the screen's shape: from where it starts, it shows the
// framed parts whole, below the counters at the top, on any screen. The frame is the
// camera's lens (its view height and shift), never its place, so the glides and what the
// game does with the camera's position are the same on every screen; the scrape view
// keeps the plain lens, and a glide between the two blends it.
#include <vector>

#include "common/engine.h"
#include "platform/core/event.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_rect.h"

namespace game {

class CameraController : public Component {
 public:
  Ref<Camera> MainCamera;
  float MoveSpeed = 0.0f;        // speed factor of the glide to the scrape view
  glm::vec3 CombPos{0.0f};       // camera position of the scrape view
  glm::vec3 DesiredRot{0.0f};    // camera orientation of the scrape view, Euler degrees
  glm::vec3 StartRot{0.0f};      // orientation of the follow view, Euler degrees
  bool isInSceneView = true;     // true in the follow view
  bool coroutineAllowed = true;  // no glide is running
  Ref<Transform> FollowTarget;
  float smoothSpeed = 0.0f;  // per-frame blend factor of the follow
  glm::vec3 offset{0.0f};    // follow target minus camera, taken at start
  bool followPlayer = true;
  Event<> OnLeavingFollowView;  // the glide to the scrape view begins
  Event<> OnFollowing;          // the follow view is back
  Event<bool> OnViewReached;    // a glide has arrived: true in the follow view

  std::vector<Ref<Transform>> FramedAtStart;  // shown whole by the follow view from where it starts
  std::vector<Ref<UIRect>> CountersAbove;     // the interface along the top that they stay below
  Ref<Transform> Comb;                        // the framed part in the middle of the top
  std::vector<Ref<UIRect>> OverTheComb;       // the interface over the middle that the comb stays below

  void Start() override;
  void LateUpdate() override;
  std::string Validate() const override;

  void ChangeViewToScrape();
  void FollowPlayer();
  bool IsInSceneView() const { return isInSceneView; }
  void SetFollowTarget(Ref<Transform> target) { FollowTarget = target; }

  static void Reflect(Fields<CameraController>& f) {
    f.Field("MainCamera", &CameraController::MainCamera)
        .Field("MoveSpeed", &CameraController::MoveSpeed)
        .Field("CombPos", &CameraController::CombPos)
        .Field("DesiredRot", &CameraController::DesiredRot)
        .Field("StartRot", &CameraController::StartRot)
        .Field("FollowTarget", &CameraController::FollowTarget)
        .Field("smoothSpeed", &CameraController::smoothSpeed)
        .Field("FramedAtStart", &CameraController::FramedAtStart)
        .Field("CountersAbove", &CameraController::CountersAbove)
        .Field("Comb", &CameraController::Comb)
        .Field("OverTheComb", &CameraController::OverTheComb);
  }

 private:
  Routine SmoothMoveTo(glm::vec3 targetPosition, glm::vec3 targetRotation);
  void Arrive(glm::vec3 targetPosition, glm::quat targetRotation);
  struct ViewSpread {
    float across, low, high;
  };
  void FrameView();
  void FitFollowView();
  ViewSpread FramedSpread() const;
  void AddToSpread(const Transform& part, ViewSpread& spread) const;
  float TopOfRoom(const std::vector<Ref<UIRect>>& above) const;
  float FollowViewShare() const;

  glm::vec3 startPos_{0.0f};
  glm::ivec2 fittedFor_{0, 0};  // the screen size the follow view's frame was fitted to
  float frameHeightScale_ = 1.0f;
  float frameShift_ = 0.0f;
};

}  // namespace game
