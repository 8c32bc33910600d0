// Outside text in a log line: it can neither break the line nor talk to the terminal.
#include "platform/clients/outside_text.h"

#include <gtest/gtest.h>

namespace {

TEST(OutsideText, ControlCharactersLineBreaksAndBadBytesAreWrittenAsEscapes) {
  struct Case {
    const char* name;
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {"plain text, accents and a bee", "caf\xc3\xa9 \xf0\x9f\x90\x9d {\"a\": [1]}",
       "caf\xc3\xa9 \xf0\x9f\x90\x9d {\"a\": [1]}"},
      {"a forged line", "ok\nwarning: the save is damaged", "ok\\nwarning: the save is damaged"},
      {"a line overwritten", "ok\r\tfine", "ok\\r\\tfine"},
      {"terminal escapes", "\x1b[2J\x1b]0;title\x07\x7f", "\\x1b[2J\\x1b]0;title\\x07\\x7f"},
      {"a nul", std::string("a\0b", 3), "a\\x00b"},
      {"C1 controls and Unicode line breaks", "\xc2\x85\xc2\x9b\xe2\x80\xa8\xe2\x80\xa9",
       "\\u0085\\u009b\\u2028\\u2029"},
      {"an \xc3\xa9 cut in two", "caf\xc3", "caf\\xc3"},
      {"stray and overlong bytes", "\xff\xfe\xc0\xaf\x80", "\\xff\\xfe\\xc0\\xaf\\x80"},
      {"a surrogate and beyond U+10FFFF", "\xed\xa0\x80\xf4\x90\x80\x80", "\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::LoggableText(c.text), c.logged) << c.name;
  }
}

}  // namespace
