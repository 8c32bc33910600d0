/*
 * Registers two sections: one with the frame number and game time, the other with the joystick's
 * input and the places of its parts.
 */
#include "app/report_sections.h"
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
  // The input values are static, so they are reported even when the scene has no joystick; the
  // positions below need one.
  report.Set("joystick.horizontal", static_cast<double>(game::Joystick::horizontalInput));
  report.Set("joystick.vertical", static_cast<double>(game::Joystick::verticalInput));
  if (auto* stick = scene.FindObjectOfType<game::Joystick>()) {
    report.Set("joystick.position", glm::vec2(stick->transform().Position()));
    if (auto* knob = stick->Inner_Circle.Get()) report.Set("joystick.knob", glm::vec2(knob->transform().Position()));
  }
}

}  // namespace

BEEYARD_REPORT_SECTION(frame, ReportFrame);
BEEYARD_REPORT_SECTION(joystick, ReportJoystick);

}  // namespace app
