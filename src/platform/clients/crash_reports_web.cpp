// The web's crash reports: the page keeps uncaught errors and WebAssembly traps (which end
// in an abort) in localStorage (clients_web.js); the next visit takes them from there.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/clients/crash_reports.h"
#include "platform/clients/otlp_logs.h"
#include "platform/core/recent_log_lines.h"
#include "platform/core/time.h"

extern "C" {
void beeyard_crash_hook(const char* version, const char* session);
void beeyard_crash_unhook();
char* beeyard_crash_take();
}

namespace engine {

void InstallCrashReports(const std::string&, const std::string& sessionId) {
  beeyard_crash_hook(GameVersion(), sessionId.c_str());
}

void RemoveCrashReports() { beeyard_crash_unhook(); }

std::vector<std::string> TakeCrashReports(const std::string&) {
  constexpr size_t kKeptReports = 5;
  char* text = beeyard_crash_take();
  nlohmann::json reports = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  std::vector<std::string> taken;
  if (!reports.is_array()) return taken;
  for (const auto& report : reports) {
    if (report.is_string() && taken.size() < kKeptReports) taken.push_back(report.get<std::string>());
  }
  return taken;
}

}  // namespace engine

// The frame a report names, and the log lines it ends with: read as the page dies, so
// neither allocates.
extern "C" EMSCRIPTEN_KEEPALIVE double beeyard_crash_frame() { return static_cast<double>(engine::Time::frameCount()); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* beeyard_crash_log_lines() { return engine::RecentLogLinesText(); }
