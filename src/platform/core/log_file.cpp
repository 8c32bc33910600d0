/*
 * Writes log lines to a file and counts their bytes, so that a file with a limit is set aside
 * before a line would push it past. Open makes the folder and calls Start; Write calls Start again
 * for each rotation. A limit of 0 turns rotation off and makes Start append.
 */
#include "platform/core/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/core/regular_file.h"
#include "platform/core/user_folders.h"

namespace engine {

namespace fs = std::filesystem;

std::string DefaultLogPath() { return UserFolder("XDG_STATE_HOME", ".local/state") + "/beeyard.log"; }

Result<std::unique_ptr<LogFile>> LogFile::Open(const std::string& path, long limitBytes) {
  std::unique_ptr<LogFile> log(new LogFile(path, limitBytes));
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) return Failure{path + ": the log's folder cannot be made: " + ec.message()};
  if (Result<void> started = log->Start(); !started) return Failure{started.Error()};
  return log;
}

Result<std::unique_ptr<LogFile>> LogFile::OpenToAppend(const std::string& path) { return Open(path, 0); }

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

Result<void> LogFile::Start() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  written_ = 0;
  std::error_code ec;
  if (Rotates() && fs::is_regular_file(path_, ec)) fs::rename(path_, PreviousPath(path_), ec);
  Result<int> fd = OpenRegularFileForWriting(path_, Rotates() ? O_TRUNC : O_APPEND);
  // fdopen takes over the descriptor only when it succeeds, so after a failure it must be closed
  // here.
  if (fd && !(file_ = fdopen(*fd, Rotates() ? "w" : "a"))) close(*fd);
  if (!file_) {
    return Failure{path_ + ": the log cannot be written: " + (fd ? "not a writable file" : fd.Error())};
  }
  std::setvbuf(file_, nullptr, _IOLBF, BUFSIZ);  // each line reaches the file as it is written
  return {};
}

void LogFile::Write(LogKind, std::string_view prefix, std::string_view line) {
  long size = static_cast<long>(prefix.size() + line.size() + 1);
  // With a limit of 100 and 90 bytes written, a line of 10 counts as 11 with its newline and
  // rotates first. A line longer than the limit still goes into a fresh file, because written_ is
  // 0. After a failed Start, file_ is null and later lines are dropped.
  if (Rotates() && written_ > 0 && written_ + size > limit_ && !Start()) return;
  if (!file_) return;
  WriteLogLine(file_, prefix, line);
  written_ += size;
}

}  // namespace engine
