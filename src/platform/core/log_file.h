#pragma once
// The log written to a file (a window's run): each line as the standard streams would
// show it, diagnostics with their prefix. The game's own log stays under a size limit: on
// reaching it, and when a run opens it, the current file becomes the previous one (NAME.1,
// one kept) and a fresh one starts. A file the user names is only ever added to: NAME.1
// beside it may be theirs. Only a regular file is written; a pipe is never waited on.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/result.h"

namespace engine {

class LogFile : public LogWriter {
 public:
  static constexpr long kDefaultLimitBytes = 2L << 20;

  // The game's own log, kept under `limitBytes`. Fails, naming the path, when the file (or
  // its folder) cannot be made or is not a regular file.
  static Result<std::unique_ptr<LogFile>> Open(const std::string& path, long limitBytes = kDefaultLimitBytes);
  // A file the user named: the lines go at its end, and it is never set aside.
  static Result<std::unique_ptr<LogFile>> OpenToAppend(const std::string& path);
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void Write(LogKind kind, std::string_view prefix, std::string_view line) override;
  const std::string& Path() const { return path_; }
  static std::string PreviousPath(const std::string& path) { return path + ".1"; }

 private:
  LogFile(std::string path, long limitBytes) : path_(std::move(path)), limit_(limitBytes) {}
  // Opens the file; the game's own log first keeps the file that is there as the previous one.
  Result<void> Start();
  bool Rotates() const { return limit_ > 0; }

  std::string path_;
  long limit_;  // 0: a file the user named, never rotated
  long written_ = 0;
  FILE* file_ = nullptr;
};

// $XDG_STATE_HOME/beeyard/beeyard.log (~/.local/state/beeyard/beeyard.log when unset).
std::string DefaultLogPath();

}  // namespace engine
