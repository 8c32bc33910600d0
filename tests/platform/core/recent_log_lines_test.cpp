// The last log lines a crash report carries: a line too long is cut, never in the middle of
// a character, since the report must stay valid UTF-8.
#include "platform/core/recent_log_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/run_binary.h"

namespace {
using testing_support::ReadFile;
using testing_support::TempDir;

std::string Remembered(const std::string& line) {
  TempDir dir;
  std::string path = dir.File("lines.txt");
  for (int i = 0; i < 20; ++i) engine::RememberLogLine("", line);  // fills every slot
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  engine::WriteRecentLogLines(fd);
  close(fd);
  std::string text = ReadFile(path);
  return text.substr(0, text.find('\n'));
}

TEST(RecentLogLines, ALongLineIsCutBeforeTheCharacterItWouldSplit) {
  struct Case {
    std::string line, kept;
  };
  const std::string a159(159, 'a'), a158(158, 'a');
  for (const Case& c :
       {Case{a159 + "\xC3\xA9 rest", a159},  // é would straddle the 160th byte
        Case{a158 + "\xC3\xA9 rest", a158 + "\xC3\xA9"}, Case{a159 + "\xE2\x82\xAC", a159},  // a three-byte €
        Case{"short \xC3\xA9", "short \xC3\xA9"}}) {
    EXPECT_EQ(Remembered(c.line), c.kept);
  }
}

}  // namespace
