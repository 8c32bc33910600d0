/*
 * Opens, checks and reads or prepares files, turning each problem into a short message for the
 * caller. Both directions follow the same order: open without blocking, then look at the opened
 * descriptor with fstat, so the kind that is checked belongs to the file in use and not to
 * whatever the path names by then. The two public readers differ only in how they treat a missing
 * file, and the stream form builds on the descriptor form.
 */
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace engine {
namespace {

// Closes the descriptor on every way out of ReadFile. A negative value from a failed open is
// accepted and left alone.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string KindProblem(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return "a folder, not a file";
  if (!S_ISREG(status.st_mode)) return "not a regular file (a pipe, a device or a socket)";
  return {};
}

// Reads up to one byte past the bound, so a file that grew after the size check is caught.
bool ReadAll(int fd, size_t maxBytes, std::string& text) {
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    // A signal can interrupt a read before any byte arrives; that is no failure, so the read is
    // tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    text.append(buffer, static_cast<size_t>(got));
    // True here means only that no read failed. The caller must compare the size with the bound
    // again to tell a complete text from one that ran over.
    if (text.size() > maxBytes) return true;
  }
}

Result<std::string> ReadFile(const std::string& path, size_t maxBytes, bool missingIsEmpty) {
  // Without O_NONBLOCK, opening a pipe nobody writes to would wait for a writer.
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    // errno still comes from open, as nothing in between makes another system call.
    if (missingIsEmpty && errno == ENOENT) return std::string();
    return Failure{"not a readable file"};
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return Failure{"not a readable file"};
  if (std::string problem = KindProblem(status); !problem.empty()) return Failure{problem};
  // Refuses a large file before any of it is read. The size reported here may be out of date by
  // the time of the reading, hence the second check below.
  if (static_cast<uintmax_t>(status.st_size) > maxBytes) return Failure{"larger than " + SizeText(maxBytes)};
  std::string text;
  if (!ReadAll(file.get(), maxBytes, text)) return Failure{"cannot be read"};
  if (text.size() > maxBytes) return Failure{"larger than " + SizeText(maxBytes)};
  return text;
}

}  // namespace

std::string WriteTargetProblem(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return {};  // the write itself says why it fails
  return KindProblem(status);
}

Result<int> OpenRegularFileForWriting(const std::string& path, int flags) {
  // Without O_NONBLOCK, opening a pipe nobody reads would wait for a reader.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | flags, 0644);
  if (fd < 0) {
    // open's own error does not tell these cases apart, so the path is looked at again for a
    // clearer message.
    std::string problem = WriteTargetProblem(path);  // a folder, or a pipe without a reader
    return Failure{problem.empty() ? "not a writable file" : problem};
  }
  struct stat status {};
  std::string problem = fstat(fd, &status) != 0 ? "not a writable file" : KindProblem(status);
  // Non-blocking mode was needed only for the open, so it is cleared before the descriptor goes to
  // the caller, who must close it.
  if (problem.empty() && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) return fd;
  close(fd);
  return Failure{problem.empty() ? "not a writable file" : problem};
}

Result<std::FILE*> CreateRegularFileStream(const std::string& path) {
  Result<int> fd = OpenRegularFileForWriting(path, O_TRUNC);
  if (!fd) return Failure{fd.Error()};
  std::FILE* stream = fdopen(*fd, "wb");
  // From here the stream owns the descriptor, and fclose closes both.
  if (stream) return stream;
  close(*fd);
  return Failure{"not a writable file"};
}

// Uses the largest unit that divides the size evenly, so nothing is rounded: 1572864 gives "1536
// KiB", while 1536 gives "1536 bytes".
std::string SizeText(size_t bytes) {
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

Result<std::string> ReadRegularFile(const std::string& path, size_t maxBytes) {
  return ReadFile(path, maxBytes, false);
}

Result<std::string> ReadRegularFileIfPresent(const std::string& path, size_t maxBytes) {
  return ReadFile(path, maxBytes, true);
}

}  // namespace engine
