/*
 * Adds one report entry per touch, with its finger, position and phase, under the section name
 * "input".
 */
#include "app/report_sections.h"
#include "platform/input/touch.h"

namespace app {
namespace {

const char* PhaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began: return "Began";
    case engine::TouchPhase::Moved: return "Moved";
    case engine::TouchPhase::Stationary: return "Stationary";
    case engine::TouchPhase::Ended: return "Ended";
    case engine::TouchPhase::Canceled: return "Canceled";
  }
  // Reached only by a value outside the five cases; that touch is still listed, with an empty
  // phase.
  return "";
}

// The last frame's touch list, as the game read it.
void ReportInput(engine::Scene&, engine::Report& report) {
  // Without touches the loop adds nothing, so this call alone accounts for the list.
  report.SetEmptyList("input.touches");
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    const engine::Touch& touch = engine::Input::GetTouch(i);
    engine::Report entry = report.Append("input.touches");
    entry.Set("finger", touch.fingerId);
    entry.Set("position", touch.position);
    entry.Set("phase", PhaseName(touch.phase));
  }
}

}  // namespace

BEEYARD_REPORT_SECTION(input, ReportInput);

}  // namespace app
