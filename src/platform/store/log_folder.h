#pragma once
#include "platform/private_header.h"
// Folds the save's write-ahead log back into the file on a thread of its own. A commit in the
// log does not wait for the disk, but folding the log back does (it syncs the log, then the
// file, then the log's new start), for a few milliseconds: done by the committing thread,
// that wait would fall on a frame. A commit that leaves the log long enough wakes the thread,
// which folds it back once the commit's caller lets go of the connection.
//
// SQLite serialises calls on one connection, but a fold must not land between the statements
// of the store's transaction: the store holds Use() around everything it does with the
// connection. A fold under way makes it wait, and a fold asked for but not yet begun is done
// there, first, so the log never grows past its length however fast the commits come (the
// file then goes through the same states as with SQLite's own fold at the commit). In play
// neither happens: commits are frames apart, and a fold takes a few milliseconds.
#include <condition_variable>
#include <mutex>

#include "platform/clients/worker_thread.h"
#include "platform/store/sqlite_handles.h"

namespace engine::store {

class LogFolder {
 public:
  LogFolder() = default;
  ~LogFolder() { Stop(); }
  LogFolder(const LogFolder&) = delete;
  LogFolder& operator=(const LogFolder&) = delete;

  // Watches `db`'s commits: once one leaves the log `pages` long or longer, it is folded back.
  void Watch(sqlite3* db, int pages);
  // From now on the log is folded back at `pages` (a shorter length, after a full disk).
  void FoldAt(int pages);
  // Waits for a fold under way, then watches no more; before `db` is closed or used otherwise.
  void Stop();
  // Held around every other use of the watched connection.
  std::unique_lock<std::mutex> Use();

 private:
  static int OnCommit(void* self, sqlite3* db, const char* name, int pages);
  void Run();
  // With use_ held: the connection to fold, if a fold was asked for and not yet done.
  sqlite3* TakeFold();

  std::mutex use_;   // the connection's, held by a fold and by the store around its own calls
  std::mutex lock_;  // the fields below
  std::condition_variable wake_;
  sqlite3* db_ = nullptr;
  int foldAt_ = 0;
  bool wanted_ = false;
  bool stopping_ = false;
  WorkerThread thread_;
};

}  // namespace engine::store
