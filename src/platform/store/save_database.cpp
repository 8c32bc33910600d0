#include "platform/store/save_database.h"

#include <cctype>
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
constexpr const char* kCreateRecordsTable =
    "CREATE TABLE records(key TEXT PRIMARY KEY NOT NULL, bytes BLOB NOT NULL) WITHOUT ROWID";
// Marks the file as a Beeyard save in the database header ("BYRD").
constexpr int64_t kApplicationId = 0x42595244;
// The schema version (user_version) names the oldest game that can play the save: 1 holds
// the integer keys alone, 2 the byte records' table too, which a game knowing only 1 would
// take for another program's. A save stays at 1 until its first byte record, so an older
// game still plays it.
constexpr int64_t kSchemaVersion = 1;
constexpr int64_t kRecordsSchemaVersion = 2;
constexpr int64_t kNewestSchemaVersion = kRecordsSchemaVersion;
// Long enough for a short outside read to finish, short enough not to stall the start.
constexpr int kBusyTimeoutMs = 1000;
// A save holds a few rows; checking a file far bigger could stall the start.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;
// The log is cut back to this size after it is folded back (kLogPages of 4 KiB, and more).
constexpr int64_t kLogBytesKept = 256 << 10;

struct Problem {
  OpenStatus status;
  std::string why;
};
using Check = std::optional<Problem>;

Problem Damage(std::string why) { return {OpenStatus::Damaged, std::move(why)}; }
Problem Unavailable(std::string why) { return {OpenStatus::Unavailable, std::move(why)}; }
Problem Newer() { return {OpenStatus::Newer, "it was written by a newer version of the game"}; }
Problem NotOurs() { return {OpenStatus::NotOurs, "it is not a save of this game"}; }

// A failed SQLite call. The disk, the folder or another program can be at fault, and
// then the file is left where it is; any other failure is the content's.
Problem FromSqlite(sqlite3* db, int rc) {
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return {OpenStatus::InUse, "in use by another program"};
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS: return Unavailable(why);
    default: return Damage(why);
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

// The database header: the format's magic text, then at fixed places the schema version
// (user_version) and the application id, both big-endian.
constexpr size_t kHeaderBytes = 100;
constexpr std::string_view kMagic("SQLite format 3\0", 16);
constexpr size_t kUserVersionAt = 60, kApplicationIdAt = 68;

int64_t HeaderField(const std::string& header, size_t at) {
  uint32_t value = 0;
  for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(header[i]);
  return value;
}

// What the file's first bytes tell before SQLite reads it: a damaged save of ours is still
// recognised by its header.
struct HeaderLook {
  bool database = false;  // the format's magic text is there
  int64_t applicationId = 0;
  int64_t version = 0;
};

HeaderLook LookAtHeader(const SaveClaim& claim) {
  std::string header = claim.ReadStart(kHeaderBytes);
  HeaderLook look;
  look.database = header.size() == kHeaderBytes && std::string_view(header).substr(0, kMagic.size()) == kMagic;
  if (look.database) {
    look.applicationId = HeaderField(header, kApplicationIdAt);
    look.version = HeaderField(header, kUserVersionAt);
  }
  return look;
}

// SQLite reads a name that starts with "file:" as a URI; the read-only open needs one.
std::string FileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri + "?immutable=1";
}

// Read-only, the file is opened as unchanging: SQLite then creates no log or index file
// beside it. A log left by a game killed before it folded it back is not read then, and the
// values are those of the file's last fold (seconds older at most).
Check Connect(const std::string& path, bool readOnly, Connection& db) {
  sqlite3* raw = nullptr;
  int rc = readOnly ? sqlite3_open_v2(FileUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                    : sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) return FromSqlite(raw, rc);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Until the file has checked out, closing must not fold its log into it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The file comes from outside: its schema may not call functions.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // The save's claim already keeps other copies out; holding SQLite's own lock for the
  // store's life also keeps the log's index in memory instead of a -shm file.
  return Exec(raw, "PRAGMA locking_mode=EXCLUSIVE");
}

Check PassesQuickCheck(sqlite3* db) {
  return ForEachRow(db, "PRAGMA quick_check", [](sqlite3_stmt* row) -> Check {
    if (Text(row, 0) == "ok") return std::nullopt;
    return Damage("it fails the integrity check");
  });
}

enum class Schema { Empty, Ours, Other };

// Ours: the prefs table, and perhaps the byte records' table (`records`), and nothing else.
Check ReadSchema(sqlite3* db, Schema& schema, bool& records) {
  bool prefs = false, other = false;
  Check problem = ForEachRow(db, "SELECT type, name, sql FROM sqlite_master", [&](sqlite3_stmt* row) -> Check {
    const bool table = Text(row, 0) == "table";
    if (table && Text(row, 1) == "prefs" && Text(row, 2) == kCreateTable) {
      prefs = true;
    } else if (table && Text(row, 1) == "records" && Text(row, 2) == kCreateRecordsTable) {
      records = true;
    } else {
      other = true;
    }
    return std::nullopt;
  });
  schema = !prefs && !records && !other ? Schema::Empty : prefs && !other ? Schema::Ours : Schema::Other;
  return problem;
}

Check ReadRecords(sqlite3* db, std::vector<std::pair<std::string, std::string>>& records) {
  return ForEachRow(db, "SELECT key, bytes FROM records", [&records](sqlite3_stmt* row) -> Check {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_BLOB) {
      return Damage("it holds a record that is not bytes");
    }
    const char* bytes = static_cast<const char*>(sqlite3_column_blob(row, 1));
    records.emplace_back(Text(row, 0), bytes ? std::string(bytes, sqlite3_column_bytes(row, 1)) : std::string());
    return std::nullopt;
  });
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

// What the content says about the file. A failure to read counts as damage only in a file
// already known as ours; in any other it means the file is somebody else's.
struct Content {
  bool ours = false;    // known to be a save of this game
  bool isNew = false;   // holds nothing yet: an empty file or database, made into a fresh save
  bool legacy = false;  // ours, from before the application id: gets it with the first write
};

Check AsOurs(Check problem, bool ours) {
  if (problem && problem->status == OpenStatus::Damaged && !ours) return NotOurs();
  return problem;
}

Check CheckContent(sqlite3* db, const HeaderLook& header, Content& content, OpenedSave& save) {
  int64_t applicationId = 0, version = 0;
  content.ours = header.applicationId == kApplicationId;
  if (Check p = QueryInt(db, "PRAGMA application_id", applicationId)) return AsOurs(p, content.ours);
  content.ours = content.ours || applicationId == kApplicationId;
  if (!content.ours && (applicationId != 0 || header.applicationId != 0)) return NotOurs();
  Schema schema = Schema::Other;
  if (Check p = ReadSchema(db, schema, save.recordsTable)) return AsOurs(p, content.ours);
  if (!content.ours) {
    // No id: an older save of ours holds exactly our table (byte records came after the
    // id); a database holding nothing loses nothing by becoming one.
    if (schema == Schema::Other || save.recordsTable) return NotOurs();
    content.legacy = schema == Schema::Ours;
    content.ours = true;
  }
  if (Check p = QueryInt(db, "PRAGMA user_version", version)) return p;
  if (version > kNewestSchemaVersion) return Newer();
  if (Check p = PassesQuickCheck(db)) return p;
  if (schema == Schema::Other) return Damage("it holds tables of another program");
  content.isNew = schema == Schema::Empty;
  if (content.isNew) return std::nullopt;
  if (Check p = ReadValues(db, save.values)) return p;
  return save.recordsTable ? ReadRecords(db, save.records) : std::nullopt;
}

Check MakeWritable(sqlite3* db, SaveSync sync, const Content& content) {
  std::string mode;
  if (Check p = QueryText(db, "PRAGMA journal_mode=WAL", mode)) return p;
  if (mode != "wal") return Unavailable("cannot keep a write-ahead log beside it");
  if (Check p = Exec(db, sync == SaveSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) {
    return p;
  }
  // The log is folded back into the file every few commits (by the store, off the
  // committing thread: see log_folder.h) and kept at that size, so a nearly full disk still
  // has room for it: the save is a few pages, the log a few more.
  if (Check p = Exec(db, "PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=" + std::to_string(kLogBytesKept))) {
    return p;
  }
  std::string stamp = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                      "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
  if (content.isNew) {
    if (Check p = Exec(db, "BEGIN; " + stamp + " " + kCreateTable + "; COMMIT")) return p;
  } else if (content.legacy) {
    if (Check p = Exec(db, "BEGIN; " + stamp + " COMMIT")) return p;
  }
  // The file is ours: closing may now fold the log back into it and remove the log.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::nullopt;
}

// A file not known as ours from its header is first looked at through a read-only,
// unchanging connection: even reading a database in write-ahead mode would otherwise make
// a log file beside somebody else's file.
Check ProbeUnmarked(const std::string& path, const HeaderLook& header) {
  Connection probe;
  if (Check p = Connect(path, /*readOnly=*/true, probe)) return AsOurs(p, false);
  Content content;
  OpenedSave unused;
  return CheckContent(probe.get(), header, content, unused);
}

Check OpenInto(const std::string& path, SaveSync sync, const SaveClaim& claim, OpenedSave& save) {
  HeaderLook header = LookAtHeader(claim);
  // An empty file holds nothing to lose (a fresh claim makes one); anything else must at
  // least look like a database before SQLite is let at it.
  if (claim.size > 0 && !header.database) return NotOurs();
  bool ours = header.applicationId == kApplicationId;
  if (ours && header.version > kNewestSchemaVersion) return Newer();
  for (const std::string& file : {path, path + "-wal"}) {
    std::error_code error;
    std::uintmax_t bytes = fs::file_size(file, error);
    if (!error && bytes > kMaxFileBytes) return ours ? Damage("far too large for a save") : NotOurs();
  }
  if (!ours && claim.size > 0 && !claim.readOnly) {
    if (Check p = ProbeUnmarked(path, header)) return p;
  }
  if (Check p = Connect(path, claim.readOnly, save.db)) return AsOurs(p, ours);
  Content content;
  if (Check p = CheckContent(save.db.get(), header, content, save)) return p;
  save.read = true;
  if (claim.readOnly) return Problem{OpenStatus::ReadOnly, "it is read-only"};
  return MakeWritable(save.db.get(), sync, content);
}

}  // namespace

OpenedSave OpenSaveDatabase(const std::string& path, SaveSync sync, const SaveClaim& claim) {
  OpenedSave save;
  if (Check problem = OpenInto(path, sync, claim, save)) {
    save.status = problem->status;
    save.problem = std::move(problem->why);
    save.db.reset();
    if (!save.read) {
      save.values.clear();
      save.records.clear();
    }
  }
  return save;
}

bool CreateRecordsTable(sqlite3* db) {
  const std::string sql =
      std::string(kCreateRecordsTable) + "; PRAGMA user_version=" + std::to_string(kRecordsSchemaVersion);
  return !Exec(db, sql);
}

int CheckpointLog(sqlite3* db) {
  int logPages = 0;
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &logPages, nullptr);
  return logPages > 0 ? logPages : 0;
}

void FoldLogBack(sqlite3* db) {
  int logPages = 0, folded = 0;
  int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &logPages, &folded);
  // The id is the file's already; writing it again starts the emptied log.
  if (rc == SQLITE_OK && logPages > 0 && folded == logPages) {
    (void)Exec(db, "PRAGMA application_id=" + std::to_string(kApplicationId));
  }
}

void EmptyLog(sqlite3* db) { sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); }

}  // namespace engine::store
