/*
 * Keeps unsent records and small named facts in an SQLite database, in memory when the file cannot
 * be used. Open checks whose file it is, locks it and creates the tables. Add appends, Oldest
 * reads a batch without deleting it, and Remove deletes that batch by id afterwards, so records
 * whose sending was cut short are still there to be read again. One non-recursive mutex guards the
 * public methods, so none may call another.
 */
#include "platform/clients/outbox.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace engine {
namespace {

// Marks the file as an outbox, so that neither it nor the save is ever taken for the other.
constexpr int kOutboxApplicationId = 0x42596f62;  // "BYob"

// AUTOINCREMENT never gives an id out twice, so removing a batch after a Clear cannot hit records
// added since.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY AUTOINCREMENT, record TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS facts(name TEXT PRIMARY KEY, value TEXT NOT NULL);";

// Owns one prepared statement. When preparing fails `raw` stays null, and Step and Run report
// false.
struct Statement {
  sqlite3_stmt* raw = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); }
  ~Statement() { sqlite3_finalize(raw); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // False means no more rows as well as an error; Text may be read only after true.
  bool Step() { return raw && sqlite3_step(raw) == SQLITE_ROW; }
  void Bind(int at, const std::string& text) { sqlite3_bind_text(raw, at, text.c_str(), -1, SQLITE_TRANSIENT); }
  void Bind(int at, int64_t value) { sqlite3_bind_int64(raw, at, value); }
  std::string Text(int column) {
    const unsigned char* text = sqlite3_column_text(raw, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  bool Run() {
    int rc = raw ? sqlite3_step(raw) : SQLITE_ERROR;
    // A statement must be reset before it can be bound again, which the loops in Add and Remove
    // rely on.
    sqlite3_reset(raw);
    return rc == SQLITE_DONE;
  }
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int64_t QueryInt(sqlite3* db, const char* sql, int64_t fallback) {
  Statement query(db, sql);
  return query.Step() ? sqlite3_column_int64(query.raw, 0) : fallback;
}

// Empty, or an outbox of ours: anything else is somebody else's file. Empty text when it
// may be used, else why not.
std::string CheckOwner(sqlite3* db) {
  Statement id(db, "PRAGMA application_id");
  // Stepped by hand rather than through QueryInt, to tell a locked file from one that is not a
  // database.
  int rc = id.raw ? sqlite3_step(id.raw) : sqlite3_errcode(db);
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return "another copy of the game has it open";
  if (rc != SQLITE_ROW) return "it is not an outbox of this game";
  int64_t value = sqlite3_column_int64(id.raw, 0);
  if (value == kOutboxApplicationId) return {};
  // A new file has id 0 and no tables. The fallback of -1 keeps a failed count from passing as
  // empty.
  if (value == 0 && QueryInt(db, "SELECT count(*) FROM sqlite_master", -1) == 0) return {};
  return "it is not an outbox of this game";
}

// Exclusive locking keeps a second copy of the game from sending the same records; the
// lock is taken by the first write, here.
std::string OpenFile(sqlite3* db) {
  // No waiting: a file locked by another copy is reported at once.
  sqlite3_busy_timeout(db, 0);
  if (std::string problem = CheckOwner(db); !problem.empty()) return problem;
  if (!Exec(db, "PRAGMA locking_mode=EXCLUSIVE") || !Exec(db, "PRAGMA journal_mode=WAL") ||
      !Exec(db, "PRAGMA synchronous=NORMAL")) {
    return sqlite3_errmsg(db);
  }
  if (!Exec(db, "BEGIN IMMEDIATE")) return "another copy of the game has it open";
  std::string setId = "PRAGMA application_id=" + std::to_string(kOutboxApplicationId);
  // Id and tables are committed together: a file with tables but id 0 would be turned away by
  // CheckOwner at the next launch.
  bool ok = Exec(db, setId.c_str()) && Exec(db, kSchema) && Exec(db, "COMMIT");
  if (!ok) {
    std::string why = sqlite3_errmsg(db);
    Exec(db, "ROLLBACK");
    return why;
  }
  return {};
}

sqlite3* OpenConnection(const char* path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it has to be closed;
    // closing null does nothing.
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

}  // namespace

struct Outbox::Impl {
  std::mutex lock;  // both clients' workers share the outbox
  sqlite3* db = nullptr;
  size_t capacity = 0;
  ~Impl() { sqlite3_close_v2(db); }
};

std::unique_ptr<Outbox> Outbox::Open(const std::string& path, size_t capacity, std::string& warning) {
  auto impl = std::make_unique<Impl>();
  impl->capacity = capacity;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::string problem = "it cannot be opened";
  if ((impl->db = OpenConnection(path.c_str()))) problem = OpenFile(impl->db);
  if (!problem.empty()) {
    warning = "outbox " + path + " is not used (" + problem + "); unsent records are kept in memory this session";
    sqlite3_close_v2(impl->db);
    // The same setup runs on a memory database, so the other methods need not know which one they
    // have.
    impl->db = OpenConnection(":memory:");
    OpenFile(impl->db);
  }
  return std::unique_ptr<Outbox>(new Outbox(std::move(impl)));
}

Outbox::Outbox(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Outbox::~Outbox() = default;

void Outbox::Add(const std::vector<std::string>& records) {
  if (records.empty()) return;
  std::lock_guard<std::mutex> held(impl_->lock);
  sqlite3* db = impl_->db;
  // One transaction for the whole list, trimming included, spares a commit per record.
  Exec(db, "BEGIN");
  {
    Statement insert(db, "INSERT INTO outbox(record) VALUES(?)");
    for (const std::string& record : records) {
      insert.Bind(1, record);
      insert.Run();
    }
    // Keeps the newest rows: with a capacity of 3 and ids 1 to 5, ids 1 and 2 go. It runs once,
    // after all the inserts.
    Statement trim(db, "DELETE FROM outbox WHERE id NOT IN (SELECT id FROM outbox ORDER BY id DESC LIMIT ?)");
    trim.Bind(1, static_cast<int64_t>(impl_->capacity));
    trim.Run();
  }
  Exec(db, "COMMIT");
}

// Ids grow with each insert, so id order is the order of arrival. An empty batch means nothing is
// stored or the read failed.
Outbox::Batch Outbox::Oldest(size_t most) {
  std::lock_guard<std::mutex> held(impl_->lock);
  Batch batch;
  Statement select(impl_->db, "SELECT id, record FROM outbox ORDER BY id LIMIT ?");
  select.Bind(1, static_cast<int64_t>(most));
  while (select.Step()) {
    batch.ids.push_back(sqlite3_column_int64(select.raw, 0));
    batch.records.push_back(select.Text(1));
  }
  return batch;
}

void Outbox::Remove(const Batch& batch) {
  std::lock_guard<std::mutex> held(impl_->lock);
  Exec(impl_->db, "BEGIN");
  {
    Statement remove(impl_->db, "DELETE FROM outbox WHERE id = ?");
    for (int64_t id : batch.ids) {
      remove.Bind(1, id);
      // An id that trimming or Clear already took matches no row, which is harmless.
      remove.Run();
    }
  }
  Exec(impl_->db, "COMMIT");
}

void Outbox::Clear() {
  std::lock_guard<std::mutex> held(impl_->lock);
  // Only the records go; the facts stay.
  Exec(impl_->db, "DELETE FROM outbox");
}

size_t Outbox::Size() {
  std::lock_guard<std::mutex> held(impl_->lock);
  return static_cast<size_t>(QueryInt(impl_->db, "SELECT count(*) FROM outbox", 0));
}

std::optional<std::string> Outbox::Fact(const std::string& name) {
  std::lock_guard<std::mutex> held(impl_->lock);
  Statement select(impl_->db, "SELECT value FROM facts WHERE name = ?");
  select.Bind(1, name);
  // A fact that was never set gives nullopt, unlike one stored as empty text.
  if (!select.Step()) return std::nullopt;
  return select.Text(0);
}

void Outbox::SetFact(const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> held(impl_->lock);
  // ?2 uses the second bound value again, so a new name is inserted and a known one overwritten
  // with just two binds.
  Statement upsert(impl_->db, "INSERT INTO facts(name, value) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET value = ?2");
  upsert.Bind(1, name);
  upsert.Bind(2, value);
  upsert.Run();
}

}  // namespace engine
