#pragma once
// Runs the real game binary the way a player or a script would, for end-to-end tests.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output: the game's log lines
  std::string err;  // standard error: diagnostics
};

// Runs the beeyard binary with `args`, waits for it and collects its output.
RunResult RunBeeyard(const std::vector<std::string>& args);
// The same, started through a wrapper command found on PATH, e.g. {"xvfb-run", "-a"}.
RunResult RunBeeyardUnder(const std::vector<std::string>& wrapper, const std::vector<std::string>& args);

// How a test takes part in a run: `inChild` runs in the child just before it starts the
// binary (to set limits or ask to be traced); `await` waits for the child in place of a
// plain waitpid and returns its wait status. Either may be empty.
struct RunHooks {
  std::function<void()> inChild;
  std::function<int(pid_t)> await;
};
RunResult RunBeeyardWith(const std::vector<std::string>& args, const RunHooks& hooks);

// Starts one copy of the binary per entry of `argsEach`, held back until all are started
// and then let go at once, and waits for all of them.
std::vector<RunResult> RunBeeyardTogether(const std::vector<std::vector<std::string>>& argsEach);

// A fresh folder under the system's temporary folder, removed with its contents at scope end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& content) const;  // returns the path

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);

// How many whole lines of `text` read exactly `line` (the game's log lines in a run's output).
size_t CountLines(const std::string& text, const std::string& line);

// The lines of a log that are warnings ("warning: ..."), or with `warnings` false the others.
std::vector<std::string> WarningLines(const std::string& text, bool warnings);

}  // namespace testing_support
