// The overweight flash: while honey slows the tool, a plane over it blinks, the more
// the slower; back near full speed it fades out.
#include "harvest/collecting_tool.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"

namespace game {
namespace {
constexpr float kFlashRate = 3.0f;
constexpr float kNoticeablySlow = 10.0f;  // out of 255: below this loss the flash fades out
constexpr float kFlashFadeTime = 0.5f;
}  // namespace

// 0 while the tool runs at full speed, up to 1 when it has stopped.
float CollectingTool::SlowShare() const { return (255.0f - (currentSpeed / MoveSpeed) * 255.0f) / 255.0f; }

Routine CollectingTool::FadeColor() {
  const Color c = M_overweight_plane->color();
  while (allowCoroutine) {
    const float alpha = math::PingPong(kFlashRate * static_cast<float>(Time::time()), SlowShare());
    M_overweight_plane->SetColor({c.x, c.y, c.z, alpha});
    co_await WaitFrame{};
  }
  co_await WaitFrame{};
}

void CollectingTool::CheckOverweight() {
  if (SlowShare() * 255.0f > kNoticeablySlow) return;
  Tweens::Fade(*OverweightRenderer(), 0.0f, kFlashFadeTime);
  allowCoroutine = false;
}

Ref<MeshRenderer> CollectingTool::OverweightRenderer() const { return overweight_plane->GetComponent<MeshRenderer>(); }

}  // namespace game
