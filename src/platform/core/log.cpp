/*
 * Sends each line to one current writer, with game lines subject to a switch and to capture. Log,
 * LogWarning and LogError first hand the line to the recent-lines store, so game lines that are
 * captured or switched off are remembered too. gWriter is never null: setting a null writer
 * selects the standard streams.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/recent_log_lines.h"

namespace engine {
namespace {
bool gLogEnabled = true;
LogCapture* gCapture = nullptr;
StandardStreamsLog gStandardStreams;
LogWriter* gWriter = &gStandardStreams;
}  // namespace

void WriteLogLine(std::FILE* out, std::string_view prefix, std::string_view line) {
  if (!prefix.empty()) std::fwrite(prefix.data(), 1, prefix.size(), out);  // an empty view may hold no pointer
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
}

void StandardStreamsLog::Write(LogKind kind, std::string_view prefix, std::string_view line) {
  WriteLogLine(kind == LogKind::Game ? stdout : stderr, prefix, line);
}

void SetLogWriter(LogWriter* writer) { gWriter = writer ? writer : &gStandardStreams; }

void Log(std::string_view line) {
  RememberLogLine({}, line);
  // Capture is tested before the switch, so a LogCapture collects lines even while the log is
  // disabled.
  if (gCapture) {
    gCapture->lines_.emplace_back(line);
    return;
  }
  if (gLogEnabled) gWriter->Write(LogKind::Game, {}, line);
}

void LogWarning(std::string_view line) {
  RememberLogLine("warning: ", line);
  gWriter->Write(LogKind::Warning, "warning: ", line);
}

void LogError(std::string_view line) {
  RememberLogLine("error: ", line);
  gWriter->Write(LogKind::Error, "error: ", line);
}

void SetLogEnabled(bool enabled) { gLogEnabled = enabled; }

void LogProgramLine(std::string_view line) { gWriter->Write(LogKind::Game, {}, line); }

// Captures nest: the newest gets the lines and its end brings back the one before, so they must
// end in reverse order of creation.
LogCapture::LogCapture() : previous_(gCapture) { gCapture = this; }
LogCapture::~LogCapture() { gCapture = previous_; }

std::vector<std::string> LogCapture::Take() {
  std::vector<std::string> out;
  out.swap(lines_);
  return out;
}

size_t LogCapture::Count(std::string_view line) const {
  return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
