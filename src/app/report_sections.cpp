#include "app/report_sections.h"

#include <map>
#include <string>

namespace app {
namespace {
std::map<std::string, ReportSection>& Sections() {
  static auto* sections = new std::map<std::string, ReportSection>;  // filled by static initialisers
  return *sections;
}
}  // namespace

bool RegisterReportSection(const char* name, ReportSection section) {
  Sections()[name] = section;
  return true;
}

void WriteReportSections(engine::Scene& scene, engine::Report& report) {
  for (const auto& [name, section] : Sections()) section(scene, report);
}

}  // namespace app
