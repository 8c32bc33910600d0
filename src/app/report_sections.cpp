/*
 * Keeps the sections in a map by name, which gives them their sorted order, and runs them all into
 * one report.
 */
#include "app/report_sections.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace app {
namespace {
std::map<std::string, ReportSection>& Sections() {
  // Created on the first call, so a section can register from any file's static initialiser,
  // whichever runs first.
  static auto* sections = new std::map<std::string, ReportSection>;  // filled by static initialisers
  return *sections;
}
}  // namespace

bool RegisterReportSection(const char* name, ReportSection section) {
  // A second section under the same name replaces the first.
  Sections()[name] = section;
  return true;
}

void WriteReportSections(engine::Scene& scene, engine::Report& report) {
  for (const auto& [name, section] : Sections()) section(scene, report);
}

bool WriteReportFile(engine::Scene& scene, const std::string& path) {
  engine::Report report;
  WriteReportSections(scene, report);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << report.Dump();
  out.close();
  // Tested after the close, which flushes, so a late write error counts too.
  if (!out) {
    std::fprintf(stderr, "beeyard: %s: the report could not be written\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace app
