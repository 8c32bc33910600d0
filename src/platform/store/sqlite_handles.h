#pragma once
#include "platform/private_header.h"
// Owning handles for SQLite connections and statements. Private to the store: nothing
// outside src/platform/store/ includes this header.
#include <sqlite3.h>

#include <memory>

namespace engine::store {

struct CloseConnection {
  // The _v2 form closes once the last statement is finalised, whatever the order.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// A statement kept for the connection's life; null if it could not be compiled.
inline Statement PrepareKept(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Statement(raw);
}

// Runs a statement to its end and makes it ready for the next run.
inline bool RunToEnd(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

}  // namespace engine::store
