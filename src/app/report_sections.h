#pragma once
// Each subsystem adds its part of the --report output through a section of its own, so
// the report grows with the game without one file that everybody edits.
#include <string>

#include "platform/sceneio/report.h"

namespace engine {
class Scene;
}

namespace app {

using ReportSection = void (*)(engine::Scene& scene, engine::Report& report);

bool RegisterReportSection(const char* name, ReportSection section);
// Runs every section, in the order of their names, so the output is stable.
void WriteReportSections(engine::Scene& scene, engine::Report& report);
// --report FILE: every section, as JSON; false, with the reason on stderr, when the file
// cannot be written.
bool WriteReportFile(engine::Scene& scene, const std::string& path);

}  // namespace app

#define BEEYARD_REPORT_SECTION(name, function) \
  [[maybe_unused]] static const bool beeyard_report_##name = ::app::RegisterReportSection(#name, function)
