#pragma once
#include "platform/private_header.h"
// One copy of the game owns a save for its whole session. The claim is an advisory lock
// (flock) on the save file itself, taken before anything is read from it, or as it is
// created, and held until the store closes; the system drops it when the game ends, even
// when killed. A lock on the file, not on a lock file beside it, leaves nothing behind in
// a folder the user chose and works in a folder the game may not write.
#include <sys/types.h>

#include <string>

namespace engine::store {

// Where the claimed file is now: a save deleted, or another file renamed over it, during
// play no longer is the file at its path.
enum class ClaimPlace { AtPath, Gone, Replaced };

enum class ClaimStatus {
  Claimed,      // the file is ours to read (and, unless read-only, to write) until released
  InUse,        // another copy of the game holds it
  NotAFile,     // a folder, a pipe or a device is at the path: never opened as a save
  BrokenLink,   // a link to nothing: creating the save would put it wherever the link points
  SecondName,   // the file has another name too (a hard link), whose log this one would not see
  Unavailable,  // the path cannot be used now (no folder and none can be made, no permission)
};

class SaveClaim {
 public:
  SaveClaim() = default;
  ~SaveClaim();
  SaveClaim(SaveClaim&& other) noexcept;
  SaveClaim& operator=(SaveClaim&& other) noexcept;

  ClaimStatus status = ClaimStatus::Unavailable;
  std::string problem;    // why, when not Claimed; follows "PATH is" / "PATH ("
  bool created = false;   // the file did not exist: this claim made it, empty
  bool readOnly = false;  // the file or its folder is not to be written (see ClaimSave)
  off_t size = 0;

  // The first `count` bytes of the claimed file (fewer when it is shorter).
  std::string ReadStart(size_t count) const;
  ClaimPlace Place(const std::string& path) const;

 private:
  friend SaveClaim ClaimSave(const std::string& path);
  int fd_ = -1;
};

// Claims the save at `path`, creating an empty file (and its folders) where none is.
// Read-only means: no write permission on the file or its folder for this user, or no
// write bit at all in its mode. The mode bits count even for root, whom the system lets
// write anyway: a player who took the write bits off wants the file kept as it is.
SaveClaim ClaimSave(const std::string& path);

}  // namespace engine::store
