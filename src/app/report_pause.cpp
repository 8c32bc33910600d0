#include "app/report_sections.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/haptics/vibration.h"
#include "platform/loop/game_control.h"
#include "ui/reward_feedback.h"

namespace app {
namespace {

// Whether the game stands still, how much game time has passed, the player's switches, and
// the vibrations the game asked the device for.
void ReportPause(engine::Scene& scene, engine::Report& report) {
  const engine::GameControl* control = scene.Service<engine::GameControl>();
  report.Set("pause.paused", control && control->IsPaused());
  report.Set("pause.game_time", engine::Time::time());
  report.Set("settings.sound", engine::Sounds::Enabled());
  report.Set("settings.music", engine::Sounds::MusicEnabled());
  report.Set("settings.vibration", engine::Vibration::Enabled());
  if (const auto* feedback = scene.FindObjectOfType<game::RewardFeedback>()) {
    report.Set("feel.vibrations", feedback->VibrationsAsked());
  }
}

}  // namespace

BEEYARD_REPORT_SECTION(pause, ReportPause);

}  // namespace app
