// The interface font as baked at build time: text layout metrics and UTF-8 reading.
#include <gtest/gtest.h>

#include <string>

#include "label_font.h"
#include "platform/ui/font.h"

namespace {
using namespace engine;

TEST(Font, LayoutAdvancesByGlyphWidthsAndScalesWithSize) {
  const Font& font = ui_test::LabelFont();
  TextLayout one, two, big;
  font.Layout("1", 32, one);
  font.Layout("11", 32, two);
  font.Layout("11", 64, big);
  EXPECT_GT(one.width, 10.0f);
  EXPECT_NEAR(two.width, 2 * one.width, 1e-3f) << "digits do not kern";
  EXPECT_NEAR(big.width, 2 * two.width, 1e-3f);
  EXPECT_NEAR(big.ascent, 2 * two.ascent, 1e-3f);
  EXPECT_LT(two.descent, 0.0f);
  ASSERT_EQ(two.quads.size(), 2u);
  EXPECT_LT(two.quads[0].max.x, two.quads[1].max.x);
  // Glyph boxes sit on the baseline within the line's ascent and descent.
  for (const GlyphQuad& q : big.quads) {
    EXPECT_GE(q.max.y, 0.0f);
    EXPECT_LE(q.max.y, big.ascent + 8.0f);  // the atlas pads each glyph
  }
}

TEST(Font, SpacesAdvanceWithoutQuadsAndUnknownCharactersShowAsQuestionMarks) {
  const Font& font = ui_test::LabelFont();
  TextLayout spaced, unknown, question;
  font.Layout("a b", 20, spaced);
  EXPECT_EQ(spaced.quads.size(), 2u);
  font.Layout("\xe4\xb8\x80", 20, unknown);  // a character the atlas does not hold
  font.Layout("?", 20, question);
  EXPECT_NEAR(unknown.width, question.width, 1e-4f);
  EXPECT_EQ(unknown.quads.size(), 1u);
}

TEST(Font, ReadsUtf8AndTurnsMalformedBytesIntoReplacements) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codepoints;
  };
  const uint32_t bad = 0xFFFD;
  for (const Case& c : std::vector<Case>{
           {"A9", {'A', '9'}},
           {"\xc3\x97", {0xD7}},             // two bytes
           {"\xe2\x86\x92", {0x2192}},       // three bytes
           {"\xf0\x9f\x90\x9d", {0x1F41D}},  // four bytes
           {"\xc0\xaf", {bad, bad}},         // overlong lead, then a lone continuation
           {"\xe2\x86", {bad}},              // cut short
           {"\xed\xa0\x80", {bad}},          // a surrogate
           {"\xff"
            "A",
            {bad, 'A'}},
       }) {
    std::vector<uint32_t> read;
    for (size_t i = 0; i < c.text.size();) read.push_back(NextCodepoint(c.text, i));
    EXPECT_EQ(read, c.codepoints) << "text of " << c.text.size() << " bytes";
  }
}

}  // namespace
