#include "support/save_write_trace.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace testing_support {

RunResult SaveWriteTrace::Run(const std::vector<std::string>& args) {
  return RunBeeyardWith(
      args, {[] { ptrace(PTRACE_TRACEME, 0, nullptr, nullptr); }, [this](pid_t pid) { return Await(pid); }});
}

void SaveWriteTrace::Kill(pid_t game) { kill(game, SIGKILL); }

// Every call that changes a file's bytes or length.
int SaveWriteTrace::LastWriteTo(const std::string& file) const {
  for (size_t n = written_.size(); n > 0; --n) {
    if (written_[n - 1] == file) return static_cast<int>(n);
  }
  return 0;
}

std::string SaveWriteTrace::SaveFileWritten(pid_t pid, long syscall, long fd) const {
  switch (syscall) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_ftruncate: break;
    default: return {};
  }
  char target[PATH_MAX];
  std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
  if (length <= 0) return {};
  std::string file(target, static_cast<size_t>(length));
  return file == save_ || file == save_ + "-wal" || file == save_ + "-journal" ? file : std::string();
}

// Every thread of the game is followed (the save's log is folded back on a thread of its
// own), each with the system call it has under way; the game's end is its first thread's.
int SaveWriteTrace::Await(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);  // stopped as it starts the binary
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE);
  struct Call {
    long nr = -1, fd = -1;
  };
  std::map<pid_t, Call> calls{{pid, {}}};  // by thread
  pid_t stopped = pid;                     // the thread to resume, if any
  long pending = 0;                        // signal to pass on
  for (;;) {
    if (stopped > 0) ptrace(PTRACE_SYSCALL, stopped, nullptr, reinterpret_cast<void*>(pending));
    pending = 0;
    stopped = waitpid(-1, &status, __WALL);
    if (stopped < 0) return status;
    if (!WIFSTOPPED(status)) {
      if (stopped == pid) return status;
      calls.erase(stopped);
      stopped = -1;
      continue;
    }
    const int signal = WSTOPSIG(status);
    // A new thread's first stop, and the clone event that made it, are the tracer's own.
    if (status >> 16 == PTRACE_EVENT_CLONE || (signal == SIGSTOP && calls.find(stopped) == calls.end())) {
      calls.try_emplace(stopped);
      continue;
    }
    calls.try_emplace(stopped);
    if (signal != (SIGTRAP | 0x80)) {
      pending = signal;
      continue;
    }
    __ptrace_syscall_info info{};
    ptrace(PTRACE_GET_SYSCALL_INFO, stopped, reinterpret_cast<void*>(sizeof info), &info);
    Call& call = calls[stopped];
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      call = {static_cast<long>(info.entry.nr), static_cast<long>(info.entry.args[0])};
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
      std::string file = SaveFileWritten(pid, call.nr, call.fd);
      if (file.empty()) continue;
      written_.push_back(file);
      if (Writes() == actAfter_) act_(pid);
    }
  }
}

void SaveWriteTrace::PlayAutoplayKilled(const std::string& save, int killAfter, int frames, int* writes) {
  SaveWriteTrace kill(save, killAfter);
  RunResult run = kill.Run({"--headless", "--autoplay", "--frames", std::to_string(frames), "--save", save});
  EXPECT_EQ(run.exitCode, killAfter == kNever ? 0 : 128 + SIGKILL) << run.err;
  if (writes) *writes = kill.Writes();
}

}  // namespace testing_support
