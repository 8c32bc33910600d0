#include "platform/store/save_database.h"

#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace engine::store {
namespace {
namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
// Marks the file as a Beeyard save in the database header ("BYRD").
constexpr int64_t kApplicationId = 0x42595244;
constexpr int64_t kSchemaVersion = 1;
// Long enough for a short outside read to finish, short enough not to stall the start.
constexpr int kBusyTimeoutMs = 1000;
// A save holds a few rows; checking a file far bigger could stall the start.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

struct Problem {
  OpenStatus status;
  std::string why;
};
using Check = std::optional<Problem>;

Problem Damage(std::string why) { return {OpenStatus::Damaged, std::move(why)}; }
Problem Unavailable(std::string why) { return {OpenStatus::Unavailable, std::move(why)}; }

// A failed SQLite call. The disk, the folder or another program can be at fault, and
// then the file is left where it is; any other failure is the content's.
Problem FromSqlite(sqlite3* db, int rc) {
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Unavailable("in use by another program");
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS:
      return Unavailable(why);
    default:
      return Damage(why);
  }
}

std::string_view Text(sqlite3_stmt* row, int column) {
  const unsigned char* text = sqlite3_column_text(row, column);
  int bytes = sqlite3_column_bytes(row, column);
  return text ? std::string_view(reinterpret_cast<const char*>(text), bytes) : std::string_view();
}

// Runs `sql` and hands each row to `onRow`, which may stop the query with a problem.
template <class OnRow>
Check ForEachRow(sqlite3* db, const char* sql, OnRow onRow) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return FromSqlite(db, rc);
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (Check problem = onRow(raw)) return problem;
  }
  if (rc != SQLITE_DONE) return FromSqlite(db, rc);
  return std::nullopt;
}

Check QueryInt(sqlite3* db, const char* sql, int64_t& out) {
  return ForEachRow(db, sql, [&out](sqlite3_stmt* row) -> Check {
    out = sqlite3_column_int64(row, 0);
    return std::nullopt;
  });
}

Check QueryText(sqlite3* db, const char* sql, std::string& out) {
  return ForEachRow(db, sql, [&out](sqlite3_stmt* row) -> Check {
    out = Text(row, 0);
    return std::nullopt;
  });
}

Check Exec(sqlite3* db, const std::string& sql) {
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return FromSqlite(db, rc);
  return std::nullopt;
}

// Only a regular file is ever moved aside: a folder or device at the save path is
// somebody else's and stays untouched.
Check CheckOnDisk(const std::string& path, bool& existed) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  existed = status.type() != fs::file_type::not_found;
  if (!existed) return std::nullopt;
  if (error) return Unavailable(error.message());
  if (fs::is_directory(status)) return Unavailable("it is a folder, not a save file");
  if (!fs::is_regular_file(status)) return Unavailable("it is not a regular file");
  for (const std::string& file : {path, path + "-wal"}) {
    std::uintmax_t bytes = fs::file_size(file, error);
    if (!error && bytes > kMaxFileBytes) return Damage("far too large for a save");
  }
  return std::nullopt;
}

Check CreateFolders(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return Unavailable("cannot create folder " + folder.string() + ": " + error.message());
  return std::nullopt;
}

Check Connect(const std::string& path, bool existed, Connection& db) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE);
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) return FromSqlite(raw, rc);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Until the file has checked out, closing must not fold its log into it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The file comes from outside: its schema may not call functions.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // One game per save: the lock is held for the store's life, which also keeps the
  // log's index in memory instead of a -shm file.
  return Exec(raw, "PRAGMA locking_mode=EXCLUSIVE");
}

Check PassesQuickCheck(sqlite3* db) {
  return ForEachRow(db, "PRAGMA quick_check", [](sqlite3_stmt* row) -> Check {
    if (Text(row, 0) == "ok") return std::nullopt;
    return Damage("it fails the integrity check");
  });
}

// An empty database (a fresh file) is adopted; any other must be exactly ours.
Check CheckSchema(sqlite3* db, bool& isNew) {
  int objects = 0;
  bool ours = true;
  Check problem = ForEachRow(db, "SELECT type, name, sql FROM sqlite_master", [&](sqlite3_stmt* row) -> Check {
    ++objects;
    ours = ours && Text(row, 0) == "table" && Text(row, 1) == "prefs" && Text(row, 2) == kCreateTable;
    return std::nullopt;
  });
  if (problem) return problem;
  isNew = objects == 0;
  if (isNew) return std::nullopt;
  if (objects != 1 || !ours) return Damage("it holds tables of another program");
  int64_t applicationId = 0, version = 0;
  if (Check p = QueryInt(db, "PRAGMA application_id", applicationId)) return p;
  if (Check p = QueryInt(db, "PRAGMA user_version", version)) return p;
  if (applicationId != kApplicationId || version != kSchemaVersion) return Damage("it is not a save of this game");
  return std::nullopt;
}

Check ReadValues(sqlite3* db, std::vector<std::pair<std::string, int32_t>>& values) {
  return ForEachRow(db, "SELECT key, value FROM prefs", [&values](sqlite3_stmt* row) -> Check {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
      return Damage("it holds a value that is not an integer");
    }
    int64_t value = sqlite3_column_int64(row, 1);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
      return Damage("it holds a value outside the 32-bit range");
    }
    values.emplace_back(Text(row, 0), static_cast<int32_t>(value));
    return std::nullopt;
  });
}

Check CheckContent(sqlite3* db, bool& isNew, std::vector<std::pair<std::string, int32_t>>& values) {
  if (Check p = PassesQuickCheck(db)) return p;
  if (Check p = CheckSchema(db, isNew)) return p;
  return isNew ? std::nullopt : ReadValues(db, values);
}

Check MakeWritable(sqlite3* db, SaveSync sync, bool isNew) {
  std::string mode;
  if (Check p = QueryText(db, "PRAGMA journal_mode=WAL", mode)) return p;
  if (mode != "wal") return Unavailable("cannot keep a write-ahead log beside it");
  if (Check p = Exec(db, sync == SaveSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) {
    return p;
  }
  if (isNew) {
    std::string create = "BEGIN; PRAGMA application_id=" + std::to_string(kApplicationId) +
                         "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; " + kCreateTable +
                         "; COMMIT";
    if (Check p = Exec(db, create)) return p;
  }
  // The file is ours: closing may now fold the log back into it and remove the log.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::nullopt;
}

Check OpenInto(const std::string& path, SaveSync sync, OpenedSave& save) {
  if (Check p = CheckOnDisk(path, save.existed)) return p;
  if (!save.existed) {
    if (Check p = CreateFolders(path)) return p;
  }
  if (Check p = Connect(path, save.existed, save.db)) return p;
  bool isNew = false;
  if (Check p = CheckContent(save.db.get(), isNew, save.values)) return p;
  save.read = true;
  return MakeWritable(save.db.get(), sync, isNew);
}

}  // namespace

OpenedSave OpenSaveDatabase(const std::string& path, SaveSync sync) {
  OpenedSave save;
  if (Check problem = OpenInto(path, sync, save)) {
    save.status = problem->status;
    save.problem = std::move(problem->why);
    save.db.reset();
    if (!save.read) save.values.clear();
  }
  return save;
}

}  // namespace engine::store
