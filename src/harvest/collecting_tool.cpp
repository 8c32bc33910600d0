#include "harvest/collecting_tool.h"

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"

namespace game {

BEEYARD_COMPONENT(CollectingTool);

namespace {
constexpr float kDirectMoveFactor = 0.02f;  // world units per pixel of finger movement
constexpr int kDirectMoveCap = 20;          // a frame's direct move is capped at 1/20 of the screen
constexpr float kPoseRate = 20.0f;
constexpr float kPressRate = 100.0f;
constexpr float kRestThreshold = 0.5f;  // pixels upward in a frame that end the pressed pose
constexpr float kReleaseLift = 1.5f;
constexpr float kReleaseLiftTime = 0.1f;
constexpr float kBoundsShare = 2.1f;  // the pivot stays within 1/2.1 of the screen around its centre
constexpr float kUpgradeTime = 0.3f;
constexpr float kUpgradeOvershoot = 10.0f;
constexpr int32_t kWholeToolUpgrades = 2;  // later upgrades widen only the blade

}  // namespace

void CollectingTool::Reflect(Fields<CollectingTool>& f) {
  f.Field("MoveSpeed", &CollectingTool::MoveSpeed)
      .Field("RotAngle", &CollectingTool::RotAngle)
      .Field("deltaZ", &CollectingTool::deltaZ)
      .Field("currentSpeed", &CollectingTool::currentSpeed)
      .Field("hInput", &CollectingTool::hInput)
      .Field("vInput", &CollectingTool::vInput)
      .Field("vInput_Rot", &CollectingTool::vInput_Rot)
      .Field("startZ", &CollectingTool::startZ)
      .Field("delta", &CollectingTool::delta)
      .Field("hnyFloatZ", &CollectingTool::hnyFloatZ)
      .Field("Rope", &CollectingTool::Rope)
      .Field("isContorllable", &CollectingTool::isContorllable)
      .Field("playerSitPose", &CollectingTool::playerSitPose)
      .Field("power", &CollectingTool::power)
      .Field("isScrapping", &CollectingTool::isScrapping)
      .Field("isTrigerred", &CollectingTool::isTrigerred)
      .Field("ScrapeBone", &CollectingTool::ScrapeBone)
      .Field("overweight_plane", &CollectingTool::overweight_plane);
}

void CollectingTool::WorkAt(Ref<Transform> combCentre, Ref<Transform> ground, float resistance1, float resistance2) {
  combCentre_ = combCentre;
  ground_ = ground;
  flower_1_resistance = resistance1;
  flower_2_resistance = resistance2;
}

void CollectingTool::Start() {
  MainCamera = Camera::main();
  currentSpeed = MoveSpeed;
  desiredRot = {RotAngle, 0.0f, 0.0f};
  screenCenter = {static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0.0f};
  startZ = combCentre_->Position().z;
  M_overweight_plane = OverweightRenderer()->material();
  blade_ = gameObject().GetComponent<BoxCollider>();
}

// ---- touch control --------------------------------------------------------------------

void CollectingTool::Update() {
  if (!isContorllable) {
    hInput = 0.0f;
    vInput = 0.0f;
  } else {
    if (Input::touchCount() > 0) {
      touch = Input::GetTouch(0);
      FollowTouch();
    }
    vInput = math::Clamp(vInput, -0.5f, 0.5f);
    hInput = math::Clamp(hInput, -1.0f, 1.0f);
    // The cell in contact has flowed away and been destroyed: no exit is reported for it.
    if (!other_collider && isTrigerred) {
      isScrapping = false;
      currentSpeed = MoveSpeed;
    }
    if (isScrapping && currentSpeed > 0.0f) Drive();
    TakePose();
  }
  Rope->transform().SetRotation(glm::identity<glm::quat>());
  CheckOverweight();
}

void CollectingTool::FollowTouch() {
  const int W = Screen::width();
  const int H = Screen::height();
  switch (touch.phase) {
    case TouchPhase::Began:
      hInput = 0.0f;
      vInput = 0.0f;
      break;
    case TouchPhase::Moved: {
      const glm::vec2 d = touch.deltaPosition;
      hInput += d.x / static_cast<float>(W);
      vInput += d.y / static_cast<float>(H);
      if (!isScrapping) {
        const float capX = static_cast<float>(W / kDirectMoveCap);
        const float capY = static_cast<float>(H / kDirectMoveCap);
        glm::vec3 p = transform().Position();
        p.x += kDirectMoveFactor * math::Clamp(d.x, -capX, capX);
        p.y += kDirectMoveFactor * math::Clamp(d.y, -capY, capY);
        transform().SetPosition(p);
      }
      vInput_Rot = d.y;
      break;
    }
    case TouchPhase::Stationary:
      hInput = 0.0f;  // vertical drive goes on while the finger rests
      break;
    case TouchPhase::Ended:
      currentSpeed = MoveSpeed;
      hInput = 0.0f;
      vInput = 0.0f;
      vInput_Rot = 0.0f;
      Tweens::MoveY(transform(), transform().Position().y + kReleaseLift, kReleaseLiftTime);
      break;
    case TouchPhase::Canceled: break;
  }
}

void CollectingTool::Drive() {
  const float t = Time::deltaTime();
  glm::vec3 p = transform().Position();
  p.x += hInput * currentSpeed * t;
  p.y += vInput * currentSpeed * t;
  transform().SetPosition(p);
}

// A downward finger presses the tool in; an upward one of more than half a pixel, or a
// release, backs it off. A slow upward movement keeps the pose.
void CollectingTool::TakePose() {
  if (vInput_Rot < 0.0f) {
    MoveToPose(true, math::Euler(desiredRot), startZ - deltaZ);
  } else if (vInput_Rot > kRestThreshold || vInput_Rot == 0.0f) {
    MoveToPose(false, glm::identity<glm::quat>(), startZ);
    isScrapping = false;
    currentSpeed = MoveSpeed;
  }
}

void CollectingTool::MoveToPose(bool pressed, glm::quat rotation, float z) {
  const float t = Time::deltaTime();
  blade_->SetEnabled(pressed);
  Transform& tr = transform();
  tr.SetRotation(math::NormalizedBlend(tr.Rotation(), rotation, kPoseRate * t));
  glm::vec3 p = tr.Position();
  p.z += (z - p.z) * math::Clamp01(kPressRate * t);
  tr.SetPosition(p);
}

// ---- screen bounds --------------------------------------------------------------------

// A tool that leaves the band around the screen centre, or sinks below the ground, goes
// back to where it last was allowed: at first, where it stood when control was turned on.
void CollectingTool::LateUpdate() {
  if (!isContorllable) {
    boundsStarted_ = false;
    return;
  }
  Transform& tr = transform();
  if (!boundsStarted_) {
    onScreenPos = tr.Position();
    boundsStarted_ = true;
  }
  const glm::vec3 screen = MainCamera->WorldToScreenPoint(tr.Position());
  if (std::abs(screen.x - screenCenter.x) >= static_cast<float>(Screen::width()) / kBoundsShare) {
    tr.SetPosition(onScreenPos);
    Log("out of bounds");
  } else if (std::abs(screen.y - screenCenter.y) >= static_cast<float>(Screen::height()) / kBoundsShare) {
    tr.SetPosition(onScreenPos);
    Log("out of bounds height");
  } else if (tr.Position().y < ground_->Position().y) {
    tr.SetPosition(onScreenPos);
  } else {
    onScreenPos = tr.Position();
  }
}

// ---- upgrades -------------------------------------------------------------------------

// The first two upgrades grow the whole tool, later ones widen only the blade; both
// overshoot far and settle.
void CollectingTool::Upgrade(float multiplayer) {
  Tween grow;
  if (UpgradeLevel < kWholeToolUpgrades) {
    grow = Tweens::Scale(transform(), transform().LocalScale() * multiplayer, kUpgradeTime);
  } else {
    Log("upgrade bone");
    Transform& blade = ScrapeBone->transform();
    grow = Tweens::ScaleX(blade, blade.LocalScale().x * multiplayer, kUpgradeTime);
  }
  grow.SetEase(Ease::OutBack, kUpgradeOvershoot);
  UpgradeLevel += 1;
}

std::string CollectingTool::Validate() const {
  if (MoveSpeed <= 0.0f) return "MoveSpeed must be above 0: speeds are measured against it";
  if (!gameObject().GetComponent<BoxCollider>()) return "the tool needs a BoxCollider, its contact with honey";
  return {};
}

}  // namespace game
