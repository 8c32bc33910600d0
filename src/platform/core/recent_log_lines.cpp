#include "platform/core/recent_log_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr size_t kLines = 20;
constexpr size_t kLineBytes = 160;  // longer lines are cut

struct Line {
  char text[kLineBytes];
  size_t size;
};

Line gLines[kLines];
size_t gNext = 0;  // where the next line goes
size_t gCount = 0;
char gText[kLines * (kLineBytes + 1) + 1];

bool ContinuesACharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A cut line ends before the character it would split, so what a crash report sends of it
// stays valid UTF-8.
void Append(Line& line, std::string_view text) {
  size_t take = std::min(text.size(), kLineBytes - line.size);
  while (take > 0 && take < text.size() && ContinuesACharacter(text[take])) --take;
  std::memcpy(line.text + line.size, text.data(), take);
  line.size += take;
}

}  // namespace

void RememberLogLine(std::string_view prefix, std::string_view line) {
  Line& slot = gLines[gNext];
  slot.size = 0;
  Append(slot, prefix);
  Append(slot, line);
  gNext = (gNext + 1) % kLines;
  gCount = std::min(gCount + 1, kLines);
}

void WriteRecentLogLines(int fd) {
  for (size_t i = 0; i < gCount; ++i) {
    // The oldest line: with 3 kept and gNext at 3 this starts at slot 0, with a full ring at gNext
    // itself. Adding kLines first keeps the unsigned subtraction from wrapping.
    const Line& line = gLines[(gNext + kLines - gCount + i) % kLines];
    if (write(fd, line.text, line.size) < 0 || write(fd, "\n", 1) < 0) return;
  }
}

const char* RecentLogLinesText() {
  size_t size = 0;
  for (size_t i = 0; i < gCount; ++i) {
    const Line& line = gLines[(gNext + kLines - gCount + i) % kLines];
    std::memcpy(gText + size, line.text, line.size);
    size += line.size;
    gText[size++] = '\n';
  }
  gText[size] = '\0';
  return gText;
}

}  // namespace engine
