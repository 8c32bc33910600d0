#pragma once
// Shared by the store tests: a save in a fresh folder, and the warnings the store writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace store_test {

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

  // Files moved aside from SavePath(), oldest name first (companions excluded).
  std::vector<std::string> SetAsideFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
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
