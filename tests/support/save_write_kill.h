#pragma once
// Kills the game at a chosen point of its writing to the save: right after its n-th write to
// the save or one of its companion files (-wal, -journal). The game runs traced and stops at
// each system call, so the kill lands exactly between two writes, never by chance, and the
// files hold what a game killed at that moment leaves.
#include <sys/types.h>

#include <string>

#include "support/run_binary.h"

namespace testing_support {

class SaveWriteKill {
 public:
  // kNever lets the game run to its end, counting its writes.
  static constexpr int kNever = -1;

  SaveWriteKill(std::string savePath, int killAfter) : save_(std::move(savePath)), killAfter_(killAfter) {}

  RunResult Run(const std::vector<std::string>& args);
  int Writes() const { return writes_; }  // writes to the save made before the game ended

 private:
  int Await(pid_t pid);
  bool WritesTheSave(pid_t pid, long syscall, long fd) const;

  std::string save_;
  int killAfter_;
  int writes_ = 0;
};

}  // namespace testing_support
