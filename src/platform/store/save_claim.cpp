#include "platform/store/save_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine::store {
namespace {
namespace fs = std::filesystem;

// A claim that finds its file renamed or replaced between opening and locking tries again.
constexpr int kClaimAttempts = 5;

SaveClaim Failed(ClaimStatus status, std::string problem) {
  SaveClaim claim;
  claim.status = status;
  claim.problem = std::move(problem);
  return claim;
}

bool WriteProtected(const std::string& path, const struct stat& status) {
  // One write bit for anybody passes the mask: 0644 & 0222 leaves 0200, 0444 & 0222 leaves 0.
  // access then asks about the user running the game.
  return (status.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

bool ReadOnly(const std::string& path, const struct stat& file) {
  if (WriteProtected(path, file)) return true;
  std::string folder = fs::path(path).parent_path().string();
  struct stat status {};
  // A bare file name has an empty parent path, meaning the current folder. A folder that cannot be
  // examined counts as read-only.
  return stat(folder.empty() ? "." : folder.c_str(), &status) != 0 ||
         WriteProtected(folder.empty() ? "." : folder, status);
}

std::string CreateFolders(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);
  return error ? "cannot create folder " + folder.string() + ": " + error.message() : std::string();
}

std::string KindProblem(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return "a folder, not a save file";
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  return {};
}

}  // namespace

SaveClaim::~SaveClaim() {
  if (fd_ >= 0) close(fd_);  // also drops the lock
}

// fd_ already holds its initial -1 here, so the assignment finds nothing to close.
SaveClaim::SaveClaim(SaveClaim&& other) noexcept { *this = std::move(other); }

SaveClaim& SaveClaim::operator=(SaveClaim&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) close(fd_);
  status = other.status;
  problem = std::move(other.problem);
  created = other.created;
  readOnly = other.readOnly;
  size = other.size;
  // The -1 left behind keeps the other claim's destructor from closing this descriptor and
  // dropping the lock.
  fd_ = std::exchange(other.fd_, -1);
  return *this;
}

std::string SaveClaim::ReadStart(size_t count) const {
  std::string bytes(count, '\0');
  // Reading at offset 0 leaves the file position alone, so repeated calls start at the same place.
  // No descriptor or a failed read gives an empty string.
  ssize_t got = fd_ < 0 ? -1 : pread(fd_, bytes.data(), count, 0);
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

ClaimPlace SaveClaim::Place(const std::string& path) const {
  struct stat opened {
  }, now{};
  if (stat(path.c_str(), &now) != 0) return errno == ENOENT || errno == ENOTDIR ? ClaimPlace::Gone : ClaimPlace::AtPath;
  if (fd_ < 0 || fstat(fd_, &opened) != 0) return ClaimPlace::AtPath;
  return opened.st_dev == now.st_dev && opened.st_ino == now.st_ino ? ClaimPlace::AtPath : ClaimPlace::Replaced;
}

SaveClaim ClaimSave(const std::string& path) {
  for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
    SaveClaim claim;
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) {
      if (errno != ENOENT) return Failed(ClaimStatus::Unavailable, std::strerror(errno));
      if (std::string problem = CreateFolders(path); !problem.empty()) return Failed(ClaimStatus::Unavailable, problem);
      // Only where the path itself is: O_EXCL never follows a link, nor takes a file another copy just made.
      claim.fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (claim.fd_ < 0 && errno == EEXIST) continue;
      claim.created = true;
    } else {
      struct stat target {};
      if (S_ISLNK(link.st_mode) && stat(path.c_str(), &target) != 0) {
        return Failed(ClaimStatus::BrokenLink, "a link to a file that does not exist");
      }
      if (std::string problem = KindProblem(S_ISLNK(link.st_mode) ? target : link); !problem.empty()) {
        return Failed(ClaimStatus::NotAFile, problem);
      }
      // Non-blocking, in case a pipe took the file's place since.
      claim.fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (claim.fd_ < 0) return Failed(ClaimStatus::Unavailable, std::strerror(errno));
    if (flock(claim.fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return Failed(ClaimStatus::InUse, "in use by another copy of the game");
      return Failed(ClaimStatus::Unavailable, std::string("cannot be locked: ") + std::strerror(errno));
    }
    // The lock holds the file that was opened: it must still be the one at the path.
    struct stat opened {
    }, now{};
    if (fstat(claim.fd_, &opened) != 0 || stat(path.c_str(), &now) != 0 || opened.st_dev != now.st_dev ||
        opened.st_ino != now.st_ino) {
      continue;
    }
    if (std::string problem = KindProblem(opened); !problem.empty()) return Failed(ClaimStatus::NotAFile, problem);
    // SQLite keeps a save's latest commits in a log named after the path it was opened by:
    // played under two names, each would undo what was played under the other.
    if (opened.st_nlink > 1) return Failed(ClaimStatus::SecondName, "a hard link");
    claim.status = ClaimStatus::Claimed;
    claim.size = opened.st_size;
    claim.readOnly = !claim.created && ReadOnly(path, opened);
    return claim;
  }
  return Failed(ClaimStatus::Unavailable, "it keeps being replaced by another program");
}

}  // namespace engine::store
