// The log file of a window's run: lines as the terminal would show them, kept under its
// size limit with the file before kept beside it.
#include "platform/core/log_file.h"

#include <gtest/gtest.h>

#include "support/run_binary.h"

namespace {
using testing_support::ReadFile;
using testing_support::TempDir;

TEST(LogFile, KeepsThePreviousFileWhenOpenedAndWhenFull) {
  TempDir dir;
  std::string path = dir.File("state/beeyard.log");
  {
    auto first = engine::LogFile::Open(path, 40);
    ASSERT_TRUE(first) << first.Error();
    engine::SetLogWriter(first->get());
    engine::Log("first run");
    engine::SetLogWriter(nullptr);
  }
  auto log = engine::LogFile::Open(path, 40);
  ASSERT_TRUE(log) << log.Error();
  EXPECT_EQ(ReadFile(engine::LogFile::PreviousPath(path)), "first run\n");
  EXPECT_EQ(ReadFile(path), "");

  engine::SetLogWriter(log->get());
  engine::Log("0123456789");
  engine::LogWarning("twenty-two chars");  // 10 + 1 + 9 + 16 + 1 = 37 bytes: still fits
  EXPECT_EQ(ReadFile(path), "0123456789\nwarning: twenty-two chars\n");
  engine::Log("over the limit");
  engine::SetLogWriter(nullptr);
  EXPECT_EQ(ReadFile(engine::LogFile::PreviousPath(path)), "0123456789\nwarning: twenty-two chars\n");
  EXPECT_EQ(ReadFile(path), "over the limit\n");
}

}  // namespace
