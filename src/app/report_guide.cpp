#include "app/report_sections.h"
#include "common/farm.h"
#include "guide/first_loop_guide.h"

namespace app {
namespace {

// Where the first-loop guide stands: the step it shows, or that it has ended.
void ReportGuide(engine::Scene& scene, engine::Report& report) {
  const game::FirstLoopGuide* guide = game::FarmOf(scene).guide.Get();
  if (!guide) return;
  report.Set("guide.step", game::GuideStepName(guide->Step()));
  report.Set("guide.done", guide->Step() == game::GuideStep::Done);
}

}  // namespace

BEEYARD_REPORT_SECTION(guide, ReportGuide);

}  // namespace app
