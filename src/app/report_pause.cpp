#include "app/report_sections.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/haptics/vibration.h"
#include "platform/loop/game_control.h"
#include "platform/ui/ui_text.h"
#include "ui/reward_feedback.h"

namespace app {
namespace {

// Whether the game stands still, how much game time has passed, the player's switches, the
// vibrations the game asked the device for, and the pop-up numbers showing (where, in
// screen pixels from the bottom left, and how opaque).
void ReportPause(engine::Scene& scene, engine::Report& report) {
  const engine::GameControl* control = scene.Service<engine::GameControl>();
  report.Set("pause.paused", control && control->IsPaused());
  report.Set("pause.game_time", engine::Time::time());
  report.Set("settings.sound", engine::Sounds::Enabled());
  report.Set("settings.music", engine::Sounds::MusicEnabled());
  report.Set("settings.vibration", engine::Vibration::Enabled());
  if (const auto* feedback = scene.FindObjectOfType<game::RewardFeedback>()) {
    report.Set("feel.vibrations", feedback->VibrationsAsked());
    report.SetEmptyList("feel.popups");
    for (const engine::Ref<engine::UIText>& label : feedback->Popups) {
      if (!label->gameObject().ActiveInHierarchy()) continue;
      engine::Report popup = report.Append("feel.popups");
      popup.Set("text", label->text);
      popup.Set("at", glm::vec2(label->transform().Position()));
      popup.Set("alpha", static_cast<double>(label->color.w));
    }
  }
}

}  // namespace

BEEYARD_REPORT_SECTION(pause, ReportPause);

}  // namespace app
