#pragma once
#include "platform/private_header.h"
// Opening the save database, once the save is claimed (save_claim.h). An existing file is
// checked, reading only, before anything is written to it, so a file that turns out not
// to be ours is left byte-for-byte as it was. Ours means: the header carries the game's
// application id, or (a save from before the id was written) the file holds exactly the
// game's one table; such an older save gets the id with its first write. Byte records have
// a table of their own, made with the first of them (CreateRecordsTable).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/prefs.h"
#include "platform/store/save_claim.h"
#include "platform/store/sqlite_handles.h"

namespace engine::store {

enum class OpenStatus {
  Ok,           // ready for writing
  ReadOnly,     // a save of ours, read into `values`; it must not be written
  Damaged,      // recognisably a save of ours, but it cannot be read: move it aside
  NotOurs,      // not a save of this game
  Newer,        // a save of ours written by a newer version: leave it for that version
  InUse,        // another program holds the file, and still did after a wait
  Unavailable,  // the file or its folder cannot be used now (permissions, disk, in use)
};

struct OpenedSave {
  OpenStatus status = OpenStatus::Ok;
  std::string problem;  // why, when not Ok; safe to log
  // The content was read and is ours, even if the file then could not be made writable:
  // `values` holds all that is stored, and writing the file later loses nothing.
  bool read = false;
  Connection db;  // set when Ok
  std::vector<std::pair<std::string, int32_t>> values;
  std::vector<std::pair<std::string, std::string>> records;  // byte records
  bool recordsTable = false;                                 // the file has the byte records' table
};

OpenedSave OpenSaveDatabase(const std::string& path, SaveSync sync, const SaveClaim& claim);

// Makes the byte records' table, inside the caller's open transaction, and marks the save
// as one that a game knowing only the integer keys cannot play. False when it failed.
bool CreateRecordsTable(sqlite3* db);

// The log's length, in pages, at which a commit has it folded back into the file.
inline constexpr int kLogPages = 32;

// Folds the write-ahead log back into the file, so that the log's next commit starts at its
// beginning again, in space it already holds: after a write failed for want of space. The
// log's length then, in pages (0 when unknown): it is folded back at that length from then
// on, so it does not run into the wall again.
int CheckpointLog(sqlite3* db);

// Folds the log back into the file and begins it again with a write that changes nothing,
// so the disk syncs both take fall here and not on the next commit: SQLite syncs a log's
// header when a commit starts it afresh. No other call may use `db` meanwhile.
void FoldLogBack(sqlite3* db);

// Folds the log into the file and empties it, for a connection whose file is no longer at
// its path: SQLite does not fold it back when closing such a connection, and a log left
// at the path would be read into whatever file is put there.
void EmptyLog(sqlite3* db);

}  // namespace engine::store
