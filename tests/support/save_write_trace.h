#pragma once
// Acts at a chosen point of the game's writing to its save: right after its n-th write to
// the save or one of its companion files (-wal, -journal), the game is killed, or the save
// is changed behind its back while the game waits. The game runs traced and stops at each
// system call, so the act lands exactly between two writes, never by chance; killed, the
// files hold what a game killed at that moment leaves.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace testing_support {

class SaveWriteTrace {
 public:
  static constexpr int kNever = -1;  // the game runs to its end, its writes counted
  using Act = std::function<void(pid_t game)>;
  static void Kill(pid_t game);  // the act of a kill test

  SaveWriteTrace(std::string savePath, int actAfter, Act act = Kill)
      : save_(std::move(savePath)), actAfter_(actAfter), act_(std::move(act)) {}

  RunResult Run(const std::vector<std::string>& args);
  int Writes() const { return static_cast<int>(written_.size()); }  // made before the game ended
  // The number of the last write to `file` (the save or a companion), 0 for none.
  int LastWriteTo(const std::string& file) const;

  // Plays `frames` of autoplay on `save`, killed right after write `killAfter` (kNever:
  // to the end), and expects it to have ended so; the writes it made go to `writes`.
  static void PlayAutoplayKilled(const std::string& save, int killAfter, int frames, int* writes = nullptr);

 private:
  int Await(pid_t pid);
  // The save's file (or companion) that the call changes, or empty.
  std::string SaveFileWritten(pid_t pid, long syscall, long fd) const;

  std::string save_;
  int actAfter_;
  Act act_;
  std::vector<std::string> written_;  // the file of each write, in order
};

}  // namespace testing_support
