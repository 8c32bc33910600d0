// Turning a crash report into the analytics client's record: the report's fields become
// attributes, and the backtrace's mangled function names are made readable.
#include <cxxabi.h>

#include <cstdlib>
#include <sstream>

#include "platform/clients/crash_reports.h"
#include "platform/clients/otlp_logs.h"
#include "platform/core/user_folders.h"

namespace engine {
namespace {

// "beeyard(_ZN6engine8RunFrameERNS_5SceneERKNS_11FrameStagesEf+0x3c) [0x5581]" ->
// "beeyard(engine::RunFrame(engine::Scene&, engine::FrameStages const&, float)+0x3c) [0x5581]"
std::string Demangled(const std::string& line) {
  size_t open = line.find('('), plus = line.find('+', open);
  // A frame without a symbol, such as "app(+0x1c)", has nothing between the bracket and the plus
  // and stays as it is.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  // In "app(_Z1fv+0x1c)" the bracket is at 3 and the plus at 9, so five characters, "_Z1fv", are
  // taken and the line becomes "app(f()+0x1c)".
  std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  // Given no buffer, it allocates the result with malloc, hence the free below; a name it cannot
  // demangle leaves the line unchanged.
  char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !name) return line;
  std::string readable = line.substr(0, open + 1) + name + line.substr(plus);
  std::free(name);
  return readable;
}

}  // namespace

std::string CrashFolder() { return UserFolder("XDG_STATE_HOME", ".local/state"); }

// Reads the layout that WriteReport produces: "key: value" lines first, then the two headed
// sections.
std::string CrashRecord(const std::string& report) {
  LogAttributes attributes;
  std::string section, backtrace, recent;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    // These headings must match WriteReport's text exactly; a heading that differs would leave its
    // lines in the section before.
    if (line == "backtrace:" || line == "last log lines:") {
      section = line;
    } else if (section == "backtrace:") {
      backtrace += Demangled(line) + "\n";
    } else if (section == "last log lines:") {
      recent += line + "\n";
    } else if (size_t colon = line.find(": "); colon != std::string::npos) {
      // Splits at the first ": " only, so "what: uncaught exception E: bad" gives crash.what the
      // value "uncaught exception E: bad".
      attributes.emplace_back("crash." + line.substr(0, colon), line.substr(colon + 2));
    }
  }
  // Both sections are added even when empty, so a report that breaks off early still makes a
  // record.
  attributes.emplace_back("exception.stacktrace", backtrace);
  attributes.emplace_back("crash.log", recent);
  return OtlpLogRecord("crash", attributes, LogSeverity::Fatal);
}

}  // namespace engine
