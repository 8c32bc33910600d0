/*
 * The program is run as a child process with its output going to files in a temporary folder; the
 * parent waits for it, then turns the wait status and the files into a result. Files, unlike
 * pipes, need no reader while the child writes. Single runs share one path of start, wait and
 * collect, whereas a joint run starts all its copies before waiting for the first. The temporary
 * folders and text helpers serve the tests directly too.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {

// A started copy of the binary, its output going to files in `scratch`.
struct Started {
  pid_t pid = -1;
  // Held by pointer so that a Started can move into a vector without its folder being removed,
  // which TempDir's destructor does. The folder must last until Finish has read the files.
  std::unique_ptr<TempDir> scratch = std::make_unique<TempDir>();
};

Started Start(const std::vector<std::string>& wrapper, const std::vector<std::string>& args, const RunHooks& hooks) {
  Started started;
  std::string outPath = started.scratch->File("stdout"), errPath = started.scratch->File("stderr");
  started.pid = fork();
  if (started.pid < 0) throw std::runtime_error("fork failed");
  if (started.pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // The hook runs after the redirection, so what it prints to the standard descriptors lands in
    // the files.
    if (hooks.inChild) hooks.inChild();
    std::vector<std::string> copies = wrapper;
    copies.push_back(BEEYARD_BINARY);
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into copies, which must not change from here on.
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if execvp fails. _exit skips the exit handlers and buffers inherited from the
    // parent; the test sees exit code 127.
    _exit(127);
  }
  return started;
}

RunResult Finish(const Started& started, int status) {
  RunResult result;
  // A child ended by a signal gets 128 plus its number, so signal 9 gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(started.scratch->File("stdout"));
  result.err = ReadFile(started.scratch->File("stderr"));
  return result;
}

RunResult Run(const std::vector<std::string>& wrapper, const std::vector<std::string>& args, const RunHooks& hooks) {
  Started started = Start(wrapper, args, hooks);
  int status = 0;
  if (hooks.await) {
    // An await hook takes over the waiting and must return a status as waitpid fills it in,
    // because Finish decodes it.
    status = hooks.await(started.pid);
  } else {
    waitpid(started.pid, &status, 0);
  }
  return Finish(started, status);
}

}  // namespace

RunResult RunBeeyard(const std::vector<std::string>& args) { return Run({}, args, {}); }

RunResult RunBeeyardUnder(const std::vector<std::string>& wrapper, const std::vector<std::string>& args) {
  return Run(wrapper, args, {});
}

RunResult RunBeeyardWith(const std::vector<std::string>& args, const RunHooks& hooks) { return Run({}, args, hooks); }

std::vector<RunResult> RunBeeyardTogether(const std::vector<std::vector<std::string>>& argsEach) {
  int gate[2];
  if (pipe(gate) != 0) throw std::runtime_error("pipe failed");
  // Each child waits until the gate's writing end closes, which lets them all go at once.
  RunHooks held{[&gate] {
                  // Each child has to drop its own copy of the writing end, or the pipe would
                  // never close and its read would wait forever.
                  close(gate[1]);
                  char ignored;
                  // Nothing is written to the gate, so read blocks until the end of the pipe and
                  // then returns 0.
                  while (read(gate[0], &ignored, 1) > 0) {
                  }
                  close(gate[0]);
                },
                {}};
  std::vector<Started> started;
  for (const auto& args : argsEach) started.push_back(Start({}, args, held));
  close(gate[0]);
  // The parent's copy goes last, after all children have been started.
  close(gate[1]);
  std::vector<RunResult> results;
  // Waiting in the order of starting keeps results in the order of argsEach, whichever copy ends
  // first.
  for (const Started& copy : started) {
    int status = 0;
    waitpid(copy.pid, &status, 0);
    results.push_back(Finish(copy, status));
  }
  return results;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "beeyard-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the folder's real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code reports failures there instead of throwing out of a
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  std::string path = File(name);
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // path is returned.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened reads as empty text.
  text << in.rdbuf();
  return text.str();
}

size_t CountLines(const std::string& text, const std::string& line) {
  size_t n = 0;
  for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1)) {
    // A match must begin a line: in "ab\nb\n" the line "b" is found at 1 and 3, and the one at 3
    // counts. A last line without a newline is not counted.
    if (at == 0 || text[at - 1] == '\n') ++n;
  }
  return n;
}

std::vector<std::string> WarningLines(const std::string& text, bool warnings) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The flag chooses the side: true keeps the warnings, false keeps the other lines.
    if (line.starts_with("warning: ") == warnings) out.push_back(line);
  }
  return out;
}

}  // namespace testing_support
