#pragma once
// Shared by the save tests: a save in a fresh folder, the warnings the store writes, and
// databases changed behind the game's back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace store_test {

// Changes a database as another program would.
inline void RunSql(const std::string& path, const std::string& sql, bool keepLog = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Leaves the change in the -wal file, as a game killed before its log was folded back would.
  if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every file and folder under `folder`, with the files' bytes.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    files[entry.path().string()] =
        entry.is_regular_file() ? testing_support::ReadFile(entry.path().string()) : "(folder)";
  }
  return files;
}

// The store reports problems as engine warnings, on standard error.
template <class Action>
std::vector<std::string> WarningsDuring(Action action) {
  testing::internal::CaptureStderr();
  action();
  std::istringstream text(testing::internal::GetCapturedStderr());
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

class SaveTest : public testing::Test {
 protected:
  std::string SavePath() const { return dir_.File("progress.db"); }

  // Files moved aside from a progress.db in `folder`, oldest name first (companions excluded).
  std::vector<std::string> SetAsideFiles(const std::string& folder = "") const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? dir_.Path() : folder)) {
      std::string name = entry.path().filename().string();
      bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with("progress.db.broken-") && !companion) found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  testing_support::TempDir dir_;
};

}  // namespace store_test
