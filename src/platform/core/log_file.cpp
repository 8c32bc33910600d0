/*
 * Writes log lines to a file and starts a fresh one at a byte limit. Open makes the folder and
 * calls Start, and Write calls Start again when the next line would not fit.
 */
#include "platform/core/log_file.h"

#include <filesystem>
#include <system_error>

#include "platform/core/user_folders.h"

namespace engine {

namespace fs = std::filesystem;

std::string DefaultLogPath() { return UserFolder("XDG_STATE_HOME", ".local/state") + "/beeyard.log"; }

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, std::string& error, long limitBytes) {
  std::unique_ptr<LogFile> log(new LogFile(path, limitBytes));
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    error = path + ": the log's folder cannot be made: " + ec.message();
    return nullptr;
  }
  if (!log->Start(error)) return nullptr;
  return log;
}

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

bool LogFile::Start(std::string& error) {
  if (file_) std::fclose(file_);
  std::error_code ec;
  // Renaming replaces an older previous file. An error here is not reported, and the open below
  // goes ahead regardless.
  if (fs::is_regular_file(path_, ec)) fs::rename(path_, PreviousPath(path_), ec);
  file_ = std::fopen(path_.c_str(), "w");
  written_ = 0;
  if (!file_) {
    error = path_ + ": the log cannot be written";
    return false;
  }
  std::setvbuf(file_, nullptr, _IOLBF, BUFSIZ);  // each line reaches the file as it is written
  return true;
}

void LogFile::Write(LogKind, std::string_view prefix, std::string_view line) {
  long size = static_cast<long>(prefix.size() + line.size() + 1);
  std::string ignored;
  // With a limit of 100 and 90 written, a size of 10 fits and 11 starts a new file. An empty file
  // takes a line of whatever length, since a restart would gain nothing.
  if (written_ > 0 && written_ + size > limit_ && !Start(ignored)) return;
  if (!file_) return;
  WriteLogLine(file_, prefix, line);
  written_ += size;
}

}  // namespace engine
