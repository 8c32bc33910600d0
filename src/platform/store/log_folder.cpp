#include "platform/store/log_folder.h"

#include "platform/store/save_database.h"

namespace engine::store {

void LogFolder::Watch(sqlite3* db, int pages) {
  Stop();
  {
    std::lock_guard<std::mutex> held(lock_);
    db_ = db;
    foldAt_ = pages;
    wanted_ = stopping_ = false;
  }
  sqlite3_wal_hook(db, &LogFolder::OnCommit, this);
  thread_.Start([this] { Run(); });
}

void LogFolder::FoldAt(int pages) {
  std::lock_guard<std::mutex> held(lock_);
  foldAt_ = pages;
}

// A fold asked for is done before the connection is let go, here if the thread had not
// begun it: every fold comes between the same two commits, whichever thread does it.
void LogFolder::Stop() {
  if (!thread_.Running()) return;
  {
    std::lock_guard<std::mutex> held(lock_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.StopBy(WorkerThread::Clock::now());  // joins, after a fold under way
  if (sqlite3* db = TakeFold()) FoldLogBack(db);
  std::lock_guard<std::mutex> held(lock_);
  sqlite3_wal_hook(db_, nullptr, nullptr);
  db_ = nullptr;
}

// Called by SQLite on the committing thread, once the commit is in the log.
int LogFolder::OnCommit(void* self, sqlite3*, const char*, int pages) {
  auto* folder = static_cast<LogFolder*>(self);
  {
    std::lock_guard<std::mutex> held(folder->lock_);
    if (pages < folder->foldAt_ || folder->wanted_) return SQLITE_OK;
    folder->wanted_ = true;
  }
  folder->wake_.notify_one();
  return SQLITE_OK;
}

std::unique_lock<std::mutex> LogFolder::Use() {
  std::unique_lock<std::mutex> using_(use_);
  if (sqlite3* db = TakeFold()) FoldLogBack(db);
  return using_;
}

sqlite3* LogFolder::TakeFold() {
  std::lock_guard<std::mutex> held(lock_);
  const bool wanted = wanted_;
  wanted_ = false;
  return wanted ? db_ : nullptr;
}

void LogFolder::Run() {
  for (;;) {
    {
      std::unique_lock<std::mutex> held(lock_);
      wake_.wait(held, [this] { return wanted_ || stopping_; });
      if (stopping_) return;
    }
    std::lock_guard<std::mutex> using_(use_);
    if (sqlite3* db = TakeFold()) FoldLogBack(db);
  }
}

}  // namespace engine::store
