// Turning a crash report into the analytics client's record: the report's fields become
// attributes, the backtrace's mangled function names are made readable, and no folder of
// the player's machine is sent.
#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/clients/crash_reports.h"
#include "platform/clients/otlp_logs.h"
#include "platform/core/user_folders.h"

namespace engine {
namespace {

// The report's fields that have attributes of their own, the rest being "crash.<field>".
constexpr std::pair<std::string_view, std::string_view> kNamedFields[] = {
    {"session", "session.id"},
    {"build", "app.build_id"},
};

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

bool StartsPath(std::string_view text, size_t at) {
  constexpr std::string_view kBefore = " \t\n\"'(=[<,";
  bool wordStart = at == 0 || kBefore.find(text[at - 1]) != std::string_view::npos;
  bool slash = text[at] == '/' || (text[at] == '~' && at + 1 < text.size() && text[at + 1] == '/');
  return wordStart && slash;
}

// `text` with the home folder written "~": its name may hold blanks, which end a path below.
std::string HomeAsTilde(std::string text) {
  const char* home = std::getenv("HOME");
  std::string_view folder = home ? home : "";
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  if (folder.empty() || folder.front() != '/') return text;
  for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
    size_t after = at + folder.size();
    if (after == text.size() || text[after] == '/' || std::isspace(static_cast<unsigned char>(text[after]))) {
      text.replace(at, folder.size(), "~");
    }
  }
  return text;
}

// Every absolute path in `text` ("/...", "~/...", up to a blank, a quote, a bracket, a
// comma, a colon or a semicolon) cut to its last part.
std::string WithoutFolders(const std::string& report) {
  std::string text = HomeAsTilde(report), out;
  constexpr std::string_view kAfter = " \t\n\"'()[]<>,;:";
  for (size_t at = 0; at < text.size();) {
    if (!StartsPath(text, at)) {
      out += text[at++];
      continue;
    }
    size_t end = std::min(text.find_first_of(kAfter, at), text.size());
    std::string_view path = std::string_view(text).substr(at, end - at);
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    out += path.substr(path.find_last_of('/') + 1);
    at = end;
  }
  return out;
}

void AddField(LogAttributes& attributes, int64_t& time, const std::string& key, const std::string& value) {
  if (key == "time") {
    time = std::strtoll(value.c_str(), nullptr, 10);
    return;
  }
  for (const auto& [field, attribute] : kNamedFields) {
    if (key == field) {
      attributes.emplace_back(attribute, value);
      return;
    }
  }
  attributes.emplace_back("crash." + key, value);
}

}  // namespace

std::string CrashFolder() { return UserFolder("XDG_STATE_HOME", ".local/state"); }

std::string CrashRecord(const std::string& report, LogAttributes first) {
  LogAttributes attributes = std::move(first);
  int64_t time = 0;
  std::string section, backtrace, recent;
  std::istringstream lines(WithoutFolders(report));
  for (std::string line; std::getline(lines, line);) {
    if (line == "backtrace:" || line == "last log lines:") {
      section = line;
    } else if (section == "backtrace:") {
      backtrace += Demangled(line) + "\n";
    } else if (section == "last log lines:") {
      recent += line + "\n";
    } else if (size_t colon = line.find(": "); colon != std::string::npos) {
      AddField(attributes, time, line.substr(0, colon), line.substr(colon + 2));
    }
  }
  attributes.emplace_back("exception.stacktrace", backtrace);
  attributes.emplace_back("crash.log", recent);
  return OtlpLogRecord("crash", attributes, LogSeverity::Fatal, time);
}

}  // namespace engine
