#include "app/report_sections.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/haptics/vibration.h"
#include "platform/loop/game_control.h"

namespace app {
namespace {

// Whether the game stands still, how much game time has passed, and the player's switches.
void ReportPause(engine::Scene& scene, engine::Report& report) {
  const engine::GameControl* control = scene.Service<engine::GameControl>();
  report.Set("pause.paused", control && control->IsPaused());
  report.Set("pause.game_time", engine::Time::time());
  report.Set("settings.sound", engine::Sounds::Enabled());
  report.Set("settings.vibration", engine::Vibration::Enabled());
}

}  // namespace

BEEYARD_REPORT_SECTION(pause, ReportPause);

}  // namespace app
