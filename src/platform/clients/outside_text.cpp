/*
 * Makes text from outside fit for a log line. LoggableText walks the text one UTF-8 sequence at a
 * time: printable ones are copied, while control characters, line separators and bytes that are
 * not valid UTF-8 become visible escapes, so the result stays on one line.
 */
#include "platform/clients/outside_text.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// The length of the valid UTF-8 sequence at the start of `text` and its code point; 0 when
// the first byte starts none (a stray continuation byte, an overlong form, a surrogate, a
// cut sequence, beyond U+10FFFF).
size_t Utf8Sequence(std::string_view text, uint32_t& point) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(0);
  size_t length = lead < 0x80             ? 1
                  : (lead & 0xE0) == 0xC0 ? 2
                  : (lead & 0xF0) == 0xE0 ? 3
                  : (lead & 0xF8) == 0xF0 ? 4
                                          : 0;
  if (length == 0 || length > text.size()) return 0;
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  // Bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
  point = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3F);
  }
  constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  if (point < kSmallest[length] || surrogate || point > 0x10FFFF) return 0;
  return length;
}

bool IsControl(uint32_t point) {
  return point < 0x20 || point == 0x7F || (point >= 0x80 && point <= 0x9F) || point == 0x2028 || point == 0x2029;
}

void AppendEscape(std::string& out, const char* format, uint32_t value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, static_cast<unsigned>(value));
  out += escape;
}

void AppendControl(std::string& out, uint32_t point) {
  switch (point) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
  }
  AppendEscape(out, point < 0x80 ? "\\x%02x" : "\\u%04x", point);
}

}  // namespace

std::string LoggableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    uint32_t point = 0;
    size_t length = Utf8Sequence(text, point);
    if (length == 0) {
      // The cast to uint8_t keeps a negative char from widening to ffffffff. Only one byte is
      // consumed, so reading resumes at the very next one.
      AppendEscape(out, "\\x%02x", static_cast<uint8_t>(text[0]));
      length = 1;
    } else if (IsControl(point)) {
      AppendControl(out, point);
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace engine
