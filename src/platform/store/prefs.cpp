#include "platform/store/prefs.h"

#include <signal.h>

#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/user_folders.h"
#include "platform/store/log_folder.h"
#include "platform/store/save_claim.h"
#include "platform/store/save_database.h"
#include "platform/store/set_aside.h"

namespace engine {
namespace {

// SQLite reads a name that starts with "file:" as a URI with options; an absolute path
// never does, so the name given on the command line stays a plain file name.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? "./" + path : absolute.string();
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  std::filesystem::path first = std::filesystem::weakly_canonical(std::filesystem::path(a).parent_path(), error);
  if (error) return false;
  std::filesystem::path second = std::filesystem::weakly_canonical(std::filesystem::path(b).parent_path(), error);
  return !error && first == second;
}

// Where the game keeps its saves (the default save's folder), a file that is not a save
// can only be a broken one of the game's, and is moved aside; anywhere else it is the
// user's and stays untouched.
bool InGameFolder(const std::string& path) { return SameFolder(path, DefaultSavePath()); }

}  // namespace

std::string DefaultSavePath() { return UserFolder("XDG_DATA_HOME", ".local/share") + "/progress.db"; }

Result<std::string> SetSaveAsideForNewGame(const std::string& path) {
  return store::SetAside(AbsolutePath(path), "reset");
}

struct Prefs::Impl {
  struct Entry {
    int32_t value = 0;
    bool unsaved = false;
  };
  // An erased record stays, absent, until its erasure is written; its buffer is reused.
  struct Record {
    std::string bytes;
    bool present = true;
    bool unsaved = false;
  };

  std::string path;
  SaveSync sync = SaveSync::Normal;
  bool inGameFolder = false;  // the game's own data folder, where a broken file may be moved aside
  std::string refusal;        // why this save is not played at all; the session must not start
  // The values live here; the database follows every Set.
  std::map<std::string, Entry, std::less<>> values;
  std::map<std::string, Record, std::less<>> records;
  // Held for the store's life. Declared before the database, which therefore closes first.
  store::SaveClaim claim;
  // Null while the save cannot be written. Declared before the statements, which are
  // therefore finalised first.
  store::Connection db;
  store::Statement begin, upsert, commit, rollback;
  store::Statement putRecord, eraseRecord;  // prepared once the file has the records' table
  // Declared after the database, so it stops before the database closes.
  store::LogFolder folder;
  bool recordsTable = false;
  int batches = 0;               // open Batches: Set only keeps its value until the last ends
  bool retryOpen = false;        // the save could not be opened yet, and trying again loses nothing
  bool reportedFailure = false;  // one line per spell of failures, not one per Set
  std::function<void()> writeFailed;

  ~Impl() {
    folder.Stop();
    FollowTheFile();
    if (db) (void)WriteUnsaved();  // a failure was already reported when the Set failed
  }

  void Connect();
  bool Claim();
  void Refuse(const std::string& why) { refusal = path + " " + why + "; it is left as it is"; }
  void SetAsideAndReconnect(const store::OpenedSave& damaged);
  void Keep(const store::OpenedSave& save);
  bool Adopt(store::OpenedSave& save);
  bool PrepareRecords();
  bool NeedsRecordsTable() const;
  void FollowTheFile();
  void ResetStatements();
  void Disconnect();
  bool Flush();
  Result<void> WriteUnsaved();
  bool WriteRecords();
  void ReportUnopened(const std::string& why);
  void ReportFailure(const std::string& line);
};

// False when there is no save file to open: the store then plays from memory, or the
// session is refused.
bool Prefs::Impl::Claim() {
  claim = store::ClaimSave(path);
  switch (claim.status) {
    case store::ClaimStatus::Claimed: return true;
    case store::ClaimStatus::InUse: refusal = path + " is " + claim.problem; return false;
    case store::ClaimStatus::BrokenLink: Refuse("is " + claim.problem); return false;
    case store::ClaimStatus::SecondName:
      refusal = path + " has another name on the disk (" + claim.problem +
                "), and a save is played under one name only; remove the other name and start the game again";
      return false;
    case store::ClaimStatus::NotAFile:
      if (!inGameFolder) {
        Refuse("is not a save of this game (" + claim.problem + ")");
        return false;
      }
      break;
    case store::ClaimStatus::Unavailable: break;
  }
  retryOpen = claim.status == store::ClaimStatus::Unavailable;
  ReportUnopened((retryOpen ? "" : "it is ") + claim.problem);
  return false;
}

void Prefs::Impl::Connect() {
  if (claim.status != store::ClaimStatus::Claimed && !Claim()) return;
  store::OpenedSave save = store::OpenSaveDatabase(path, sync, claim);
  switch (save.status) {
    case store::OpenStatus::Newer: return Refuse("was written by a newer version of the game");
    // Played anyway, a save never read would show a fresh game, and be written over.
    case store::OpenStatus::InUse:
      refusal = path + " is " + save.problem + "; close that program and start the game again";
      return;
    case store::OpenStatus::NotOurs:
      if (!inGameFolder) return Refuse("is not a save of this game");
      return SetAsideAndReconnect(save);
    case store::OpenStatus::Damaged: return SetAsideAndReconnect(save);
    case store::OpenStatus::ReadOnly:
      Keep(save);
      ReportFailure("save file " + path + " cannot be written (" + save.problem +
                    "); playing from its progress, which will not be saved this session");
      return;
    case store::OpenStatus::Ok:
    case store::OpenStatus::Unavailable: break;
  }
  Keep(save);
  if (save.status == store::OpenStatus::Ok && Adopt(save)) return;
  // A save whose content was never read stays untouched: writing it could replace progress.
  retryOpen = claim.created || save.read;
  ReportUnopened(save.problem);
}

// One line for a save that could not be opened, saying whether it is tried again.
void Prefs::Impl::ReportUnopened(const std::string& why) {
  ReportFailure((retryOpen ? "cannot save to " : "cannot open save file ") + path + " (" + why + "); " +
                (retryOpen ? "progress is kept in memory and saved as soon as it can be"
                           : "progress will not be saved this session"));
}

// The broken file keeps its claim until moved; the fresh save in its place gets its own.
void Prefs::Impl::SetAsideAndReconnect(const store::OpenedSave& damaged) {
  Result<std::string> aside = store::SetAside(path);
  if (!aside) {
    retryOpen = false;
    ReportFailure("save file " + path + " cannot be read (" + damaged.problem + ") and could not be moved aside (" +
                  aside.Error() + "); progress will not be saved this session");
    return;
  }
  LogWarning("save file " + path + " cannot be read (" + damaged.problem + "); moved it to " + *aside +
             " and starting a new save");
  claim = {};
  Connect();
}

// Values already set in this session are newer than the file's.
void Prefs::Impl::Keep(const store::OpenedSave& save) {
  for (const auto& [key, value] : save.values) values.try_emplace(key, Entry{value, false});
  for (const auto& [key, bytes] : save.records) records.try_emplace(key, Record{bytes, true, false});
}

bool Prefs::Impl::Adopt(store::OpenedSave& save) {
  sqlite3* opened = save.db.get();
  begin = store::PrepareKept(opened, "BEGIN");
  upsert = store::PrepareKept(opened,
                              "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  commit = store::PrepareKept(opened, "COMMIT");
  rollback = store::PrepareKept(opened, "ROLLBACK");
  db = std::move(save.db);
  recordsTable = save.recordsTable;
  if (begin && upsert && commit && rollback && (!recordsTable || PrepareRecords())) {
    retryOpen = false;
    folder.Watch(db.get(), store::kLogPages);
    return true;
  }
  save.problem = sqlite3_errmsg(opened);
  ResetStatements();
  save.db = std::move(db);
  return false;
}

bool Prefs::Impl::PrepareRecords() {
  putRecord = store::PrepareKept(db.get(),
                                 "INSERT INTO records(key, bytes) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET bytes = excluded.bytes");
  eraseRecord = store::PrepareKept(db.get(), "DELETE FROM records WHERE key = ?1");
  return putRecord && eraseRecord;
}

bool Prefs::Impl::NeedsRecordsTable() const {
  if (recordsTable) return false;
  for (const auto& [key, record] : records) {
    if (record.unsaved && record.present) return true;
  }
  return false;
}

// Before each write, and before closing: the save's file must still be the one at its path.
// Removed (or its folder) during play, it is made again and given the whole progress; a
// file put in its place is another program's doing, left as it is and never written.
void Prefs::Impl::FollowTheFile() {
  if (!db) return;
  store::ClaimPlace place = claim.Place(path);
  if (place == store::ClaimPlace::AtPath) return;
  folder.Stop();
  store::EmptyLog(db.get());
  Disconnect();
  if (place == store::ClaimPlace::Replaced) {
    retryOpen = false;
    LogWarning("save file " + path +
               " was replaced by another file during play; that file is left as it is, and this session's "
               "progress from now on is not saved");
    if (writeFailed) writeFailed();
    return;
  }
  LogWarning("save file " + path + " was removed during play; saving this session's progress there again");
  for (auto& [key, entry] : values) entry.unsaved = true;
  for (auto& [key, record] : records) record.unsaved = true;
  retryOpen = true;
  Connect();
}

void Prefs::Impl::ResetStatements() {
  for (store::Statement* statement : {&begin, &upsert, &commit, &rollback, &putRecord, &eraseRecord}) {
    statement->reset();
  }
  recordsTable = false;
}

void Prefs::Impl::Disconnect() {
  folder.Stop();
  ResetStatements();
  db.reset();
  claim = {};
}

bool Prefs::Impl::Flush() {
  FollowTheFile();
  if (!db && retryOpen) Connect();
  if (!db) return false;
  std::unique_lock<std::mutex> using_ = folder.Use();
  if (Result<void> written = WriteUnsaved(); !written) {
    // A full log stays full: folded back now, the next commit reuses its space; and from
    // now on before it reaches that length again.
    if (int logPages = store::CheckpointLog(db.get()); logPages > 0 && logPages < store::kLogPages) {
      folder.FoldAt(logPages);
    }
    ReportFailure("cannot write save file " + path + " (" + written.Error() +
                  "); progress is kept in memory and saved with the next change");
    return false;
  }
  if (reportedFailure) LogWarning("save file " + path + " is written again");
  reportedFailure = false;
  return true;
}

// All unsaved values and records go in one transaction: a commit writes them all or none.
Result<void> Prefs::Impl::WriteUnsaved() {
  bool written = store::RunToEnd(begin.get());
  // The first record makes its table, in the same transaction.
  const bool makesTable = written && NeedsRecordsTable();
  if (makesTable) written = store::CreateRecordsTable(db.get()) && PrepareRecords();
  for (auto& [key, entry] : values) {
    if (!written) break;
    if (!entry.unsaved) continue;
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert.get(), 2, entry.value);
    written = store::RunToEnd(upsert.get());
  }
  written = written && WriteRecords() && store::RunToEnd(commit.get());
  if (!written) {
    Failure failure{sqlite3_errmsg(db.get())};
    // After a full disk or an I/O error SQLite may or may not have rolled back already.
    if (!sqlite3_get_autocommit(db.get())) store::RunToEnd(rollback.get());
    // The table went with the transaction; its statements would find none.
    if (makesTable) {
      putRecord.reset();
      eraseRecord.reset();
    }
    return failure;
  }
  recordsTable = recordsTable || makesTable;
  for (auto& [key, entry] : values) entry.unsaved = false;
  for (auto& [key, record] : records) record.unsaved = false;
  return {};
}

// A file without the records' table holds no record to erase.
bool Prefs::Impl::WriteRecords() {
  for (auto& [key, record] : records) {
    if (!record.unsaved || (!record.present && !eraseRecord)) continue;
    sqlite3_stmt* statement = record.present ? putRecord.get() : eraseRecord.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (record.present) {
      sqlite3_bind_blob(statement, 2, record.bytes.data(), static_cast<int>(record.bytes.size()), SQLITE_STATIC);
    }
    if (!store::RunToEnd(statement)) return false;
  }
  return true;
}

void Prefs::Impl::ReportFailure(const std::string& line) {
  if (!reportedFailure) {
    LogWarning(line);
    if (writeFailed) writeFailed();
  }
  reportedFailure = true;
}

Prefs Prefs::Open(const std::string& path, SaveSync sync) {
  // A file-size limit (ulimit -f) would kill the game at its first write past it; ignored,
  // that write fails as on a full disk and play goes on.
  signal(SIGXFSZ, SIG_IGN);
  auto impl = std::make_unique<Impl>();
  impl->path = AbsolutePath(path);
  impl->sync = sync;
  impl->inGameFolder = InGameFolder(impl->path);
  if (path.ends_with('/')) {
    impl->Refuse("names a folder; a save is a file");
  } else {
    impl->Connect();
  }
  return Prefs(std::move(impl));
}

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::Prefs(Prefs&&) noexcept = default;
Prefs& Prefs::operator=(Prefs&&) noexcept = default;
Prefs::~Prefs() = default;

const std::string& Prefs::RefusalReason() const { return impl_->refusal; }

bool Prefs::HasKey(std::string_view key) const { return impl_->values.count(key) > 0; }

int32_t Prefs::Get(std::string_view key, int32_t fallback) const {
  auto it = impl_->values.find(key);
  return it == impl_->values.end() ? fallback : it->second.value;
}

bool Prefs::Set(std::string_view key, int32_t value) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) it = impl_->values.emplace(std::string(key), Impl::Entry{}).first;
  it->second = {value, true};
  return impl_->batches > 0 || impl_->Flush();
}

bool Prefs::HasBytes(std::string_view key) const {
  auto it = impl_->records.find(key);
  return it != impl_->records.end() && it->second.present;
}

std::string_view Prefs::GetBytes(std::string_view key) const {
  auto it = impl_->records.find(key);
  return it == impl_->records.end() || !it->second.present ? std::string_view() : it->second.bytes;
}

bool Prefs::SetBytes(std::string_view key, std::string_view bytes) {
  auto it = impl_->records.find(key);
  if (it == impl_->records.end()) it = impl_->records.emplace(std::string(key), Impl::Record{}).first;
  it->second.bytes.assign(bytes);
  it->second.present = it->second.unsaved = true;
  return impl_->batches > 0 || impl_->Flush();
}

void Prefs::EraseBytes(std::string_view key) {
  auto it = impl_->records.find(key);
  if (it == impl_->records.end() || !it->second.present) return;
  it->second.present = false;
  it->second.unsaved = true;
  if (impl_->batches == 0) impl_->Flush();
}

void Prefs::OnWriteFailure(std::function<void()> failed) {
  impl_->writeFailed = std::move(failed);
  if (impl_->reportedFailure && impl_->writeFailed) impl_->writeFailed();
}

Prefs::Batch::Batch(Prefs& prefs) : prefs_(prefs) { ++prefs_.impl_->batches; }

// A failed commit is reported by Flush, and its values are written with the next change.
Prefs::Batch::~Batch() {
  if (--prefs_.impl_->batches == 0) prefs_.impl_->Flush();
}

}  // namespace engine
