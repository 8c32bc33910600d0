// The desktop's crash reports. The signal handler may run with the heap broken, so it
// only formats into fixed buffers and writes with write(2); backtrace() is called once at
// installation, which loads what it needs before any crash.
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clients/crash_reports.h"
#include "platform/clients/otlp_logs.h"
#include "platform/core/recent_log_lines.h"
#include "platform/core/time.h"

namespace engine {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kKeptReports = 5;
constexpr size_t kMaxReportBytes = 64 * 1024;

char gFolder[1024];
char gSession[64];   // the analytics session that would crash
char gBuildId[128];  // the program's build id in hex
struct sigaction gPrevious[std::size(kFatalSignals)];
std::terminate_handler gPreviousTerminate = nullptr;
bool gInstalled = false;
volatile sig_atomic_t gReporting = 0;      // a report is being written or was: the next signal only ends the game
alignas(16) char gSignalStack[64 * 1024];  // a stack overflow leaves no room on the game's own stack

// A small writer into a fixed buffer, for the handler.
struct Text {
  char bytes[1536];
  size_t size = 0;
  Text& operator<<(const char* text) {
    size_t take = std::min(std::strlen(text), sizeof bytes - 1 - size);
    std::memcpy(bytes + size, text, take);
    size += take;
    bytes[size] = '\0';
    return *this;
  }
  Text& operator<<(unsigned long long value) {
    char digits[24];
    size_t n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    char reversed[24];
    for (size_t i = 0; i < n; ++i) reversed[i] = digits[n - 1 - i];
    reversed[n] = '\0';
    return *this << reversed;
  }
};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
  }
  return "signal";
}

size_t Align4(size_t size) { return (size + 3) & ~size_t{3}; }

// The GNU build id among the notes from `at` to `end`, as hex; empty when there is none.
std::string BuildIdInNotes(const char* at, const char* end) {
  while (at + sizeof(ElfW(Nhdr)) <= end) {
    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
    const char* name = at + sizeof *note;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name + Align4(note->n_namesz));
    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
      static constexpr char kHex[] = "0123456789abcdef";
      std::string hex;
      for (size_t b = 0; b < note->n_descsz; ++b) hex += {kHex[bytes[b] >> 4], kHex[bytes[b] & 15]};
      return hex;
    }
    at = reinterpret_cast<const char*>(bytes) + Align4(note->n_descsz);
  }
  return {};
}

// The program's GNU build id (what ties a backtrace to the build's symbols) as hex, or
// empty when it was linked without one.
std::string ProgramBuildId() {
  std::string id;
  auto findInProgram = [](dl_phdr_info* info, size_t, void* out) -> int {
    for (int i = 0; i < info->dlpi_phnum && static_cast<std::string*>(out)->empty(); ++i) {
      const ElfW(Phdr)& segment = info->dlpi_phdr[i];
      const char* at = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
      if (segment.p_type == PT_NOTE) *static_cast<std::string*>(out) = BuildIdInNotes(at, at + segment.p_memsz);
    }
    return 1;  // the first object listed is the program itself
  };
  dl_iterate_phdr(findInProgram, &id);
  return id;
}

// Copies `text` into a fixed buffer the handler reads, cut to fit.
template <size_t N>
void Keep(char (&buffer)[N], const std::string& text) {
  size_t size = std::min(text.size(), N - 1);
  std::memcpy(buffer, text.data(), size);
  buffer[size] = '\0';
}

void WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

// Writes the report for `what` ("signal SIGSEGV", "uncaught exception ..."): to a part
// file first, renamed once whole, so the next launch never reads half a report.
void WriteReport(const char* what) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  Text part, done;
  part << gFolder << "/crash-" << static_cast<unsigned long long>(now.tv_sec) << "-"
       << static_cast<unsigned long long>(getpid());
  done << part.bytes << ".txt";
  part << ".part";
  int fd = open(part.bytes, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  unsigned long long nanos =
      static_cast<unsigned long long>(now.tv_sec) * 1000000000ull + static_cast<unsigned long long>(now.tv_nsec);
  Text head, cause;
  head << "time: " << nanos << "\nsession: " << gSession << "\nbuild: " << gBuildId << "\nversion: " << GameVersion()
       << "\nplatform: " << PlatformName() << "\nframe: " << static_cast<unsigned long long>(Time::frameCount())
       << "\n";
  WriteAll(fd, head.bytes, head.size);
  // Apart: a long exception text is cut on its own, not the fields or the backtrace's heading.
  cause << "what: " << what;
  WriteAll(fd, cause.bytes, cause.size);
  WriteAll(fd, "\nbacktrace:\n", 12);
  void* frames[64];
  int count = backtrace(frames, static_cast<int>(std::size(frames)));
  backtrace_symbols_fd(frames, count, fd);
  WriteAll(fd, "last log lines:\n", 16);
  WriteRecentLogLines(fd);
  close(fd);
  rename(part.bytes, done.bytes);
}

void OnFatalSignal(int signal) {
  if (!gReporting) {
    gReporting = 1;
    Text what;
    what << "signal " << SignalName(signal);
    WriteReport(what.bytes);
  }
  // Die of the same signal, as without the report.
  std::signal(signal, SIG_DFL);
  raise(signal);
}

std::string ExceptionText() {
  std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) return "std::terminate without an exception";
  int status = 0;
  char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string text = "uncaught exception " + std::string(status == 0 && name ? name : type->name());
  std::free(name);
  try {
    throw;
  } catch (const std::exception& e) {
    text += std::string(": ") + e.what();
  } catch (...) {
  }
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

[[noreturn]] void OnTerminate() {
  if (!gReporting) {
    gReporting = 1;
    WriteReport(ExceptionText().c_str());
  }
  std::abort();
}

}  // namespace

void InstallCrashReports(const std::string& folder, const std::string& sessionId) {
  Keep(gSession, sessionId);
  if (gInstalled || folder.size() >= sizeof gFolder) return;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  Keep(gFolder, folder);
  Keep(gBuildId, ProgramBuildId());
  void* warmUp[1];
  backtrace(warmUp, 1);
  stack_t stack{};
  stack.ss_sp = gSignalStack;
  stack.ss_size = sizeof gSignalStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &action, &gPrevious[i]);
  gPreviousTerminate = std::set_terminate(OnTerminate);
  gInstalled = true;
}

void RemoveCrashReports() {
  if (!gInstalled) return;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &gPrevious[i], nullptr);
  std::set_terminate(gPreviousTerminate);
  gInstalled = false;
}

std::vector<std::string> TakeCrashReports(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt") found.push_back(entry.path());
  }
  // Names carry the time first: newest first.
  std::sort(found.begin(), found.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
  std::vector<std::string> reports;
  for (const fs::path& path : found) {
    if (reports.size() < kKeptReports) {
      std::ifstream in(path, std::ios::binary);
      std::string text(kMaxReportBytes, '\0');
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<size_t>(in.gcount()));
      reports.push_back(std::move(text));
    }
    fs::remove(path, error);
  }
  return reports;
}

}  // namespace engine
