#pragma once
// Each subsystem adds its part of the --report output through a section of its own, so
// the report grows with the game without one file that everybody edits.
#include "platform/sceneio/report.h"

namespace engine {
class Scene;
}

namespace app {

using ReportSection = void (*)(engine::Scene& scene, engine::Report& report);

bool RegisterReportSection(const char* name, ReportSection section);
// Runs every section, in the order of their names, so the output is stable.
void WriteReportSections(engine::Scene& scene, engine::Report& report);

}  // namespace app

#define BEEYARD_REPORT_SECTION(name, function) \
  [[maybe_unused]] static const bool beeyard_report_##name = ::app::RegisterReportSection(#name, function)
