#pragma once
// The game's debug log: one line of text per call, to standard output by default.
// Engine diagnostics (warnings, errors) go to standard error so the game's own lines
// stay exactly as the game writes them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// Game lines can be switched off (benchmarks) or captured (tests).
void SetLogEnabled(bool enabled);

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string> Take();
  size_t Count(std::string_view line) const;

 private:
  friend void Log(std::string_view);
  std::vector<std::string> lines_;
  LogCapture* previous_;
};

}  // namespace engine
