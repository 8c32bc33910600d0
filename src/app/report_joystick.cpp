/*
 * Reports the frame clock and the joystick as two separate sections, so the clock is written even
 * when the farm has no joystick.
 */
#include "app/report_sections.h"
#include "common/farm.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "player/joystick.h"

namespace app {
namespace {

void ReportFrame(engine::Scene&, engine::Report& report) {
  report.Set("frame", static_cast<int64_t>(engine::Time::frameCount()));
  report.Set("time", engine::Time::time());
}

void ReportJoystick(engine::Scene& scene, engine::Report& report) {
  const game::Joystick* stick = game::FarmOf(scene).joystick.Get();
  // Without a stick the two inputs still appear, as 0.0, while the position keys are left out.
  report.Set("joystick.horizontal", stick ? static_cast<double>(stick->horizontalInput) : 0.0);
  report.Set("joystick.vertical", stick ? static_cast<double>(stick->verticalInput) : 0.0);
  if (stick) {
    // The vec2 drops z and keeps x and y.
    report.Set("joystick.position", glm::vec2(stick->transform().Position()));
    if (auto* knob = stick->Inner_Circle.Get()) report.Set("joystick.knob", glm::vec2(knob->transform().Position()));
  }
}

}  // namespace

BEEYARD_REPORT_SECTION(frame, ReportFrame);
BEEYARD_REPORT_SECTION(joystick, ReportJoystick);

}  // namespace app
