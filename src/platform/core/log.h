#pragma once
// The game's debug log: one line of text per call, to standard output by default.
// Engine diagnostics (warnings, errors) go to standard error so the game's own lines
// stay exactly as the game writes them. Every line passes through one writer, which the
// program may replace (a log file in a window, nothing in a page).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// Game lines can be switched off (benchmarks) or captured (tests).
void SetLogEnabled(bool enabled);

// A line of the program's own (the autoplay bot's progress), not the game's: it goes where
// the game's lines go (standard output headless, the log file in a window), whether or not
// those are switched off or captured.
void LogProgramLine(std::string_view line);

enum class LogKind { Game, Warning, Error };

// Where the log's lines go. `prefix` is "warning: " or "error: " for diagnostics and
// empty for the game's own lines; a writer puts it before the line.
class LogWriter {
 public:
  virtual ~LogWriter() = default;
  virtual void Write(LogKind kind, std::string_view prefix, std::string_view line) = 0;
};

// Game lines to standard output, diagnostics to standard error: headless runs and tests.
class StandardStreamsLog : public LogWriter {
 public:
  void Write(LogKind kind, std::string_view prefix, std::string_view line) override;
};

// Drops every line: a page shows its log only when asked.
class SilentLog : public LogWriter {
 public:
  void Write(LogKind, std::string_view, std::string_view) override {}
};

// Writes prefix, line and a newline to `out`: how every writer puts a line down.
void WriteLogLine(std::FILE* out, std::string_view prefix, std::string_view line);

// Lines go to `writer` until another is set; null restores the standard streams. The
// writer must outlive its use.
void SetLogWriter(LogWriter* writer);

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
