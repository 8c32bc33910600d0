#pragma once
// The log written to a file (a window's run): each line as the standard streams would
// show it, diagnostics with their prefix. The file stays under a size limit: on reaching
// it, and when a run opens it, the current file becomes the previous one (NAME.1, one
// kept) and a fresh one starts.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/log.h"

namespace engine {

class LogFile : public LogWriter {
 public:
  static constexpr long kDefaultLimitBytes = 2L << 20;

  // Null, with `error` set, when the file (or its folder) cannot be made.
  static std::unique_ptr<LogFile> Open(const std::string& path, std::string& error,
                                       long limitBytes = kDefaultLimitBytes);
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void Write(LogKind kind, std::string_view prefix, std::string_view line) override;
  const std::string& Path() const { return path_; }
  static std::string PreviousPath(const std::string& path) { return path + ".1"; }

 private:
  LogFile(std::string path, long limitBytes) : path_(std::move(path)), limit_(limitBytes) {}
  bool Start(std::string& error);  // keeps the file that is there as the previous one

  std::string path_;
  long limit_;
  long written_ = 0;
  FILE* file_ = nullptr;
};

// $XDG_STATE_HOME/beeyard/beeyard.log (~/.local/state/beeyard/beeyard.log when unset).
std::string DefaultLogPath();

}  // namespace engine
