// What the interface draws: elements in hierarchy order with their shapes, aligned text,
// the pressed look of a held button, world labels only where the camera sees them and
// inside the screen's safe area but never kept on it over another label, text that shrinks to fit its rectangle,
// outlined text, and text that breaks into two lines before it shrinks, drawn where the list of drawn words says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "label_font.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/ui/drawn_texts.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/world_label.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

constexpr const char* kInterface = R"({
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Tag", "position": [0, 0, 6], "components": [{"type": "WorldLabel", "text": "Water me"}]},
    {"name": "OtherTag", "active": false, "position": [0, 0, 6],
     "components": [{"type": "WorldLabel", "text": "Plant 0/9"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [
         {"type": "UIRect", "size": [200, 60], "anchor": [0.5, 0.5]},
         {"type": "UIImage", "shape": "rounded", "cornerRadius": 20, "color": [0.2, 0.4, 0.6, 1]},
         {"type": "UIButton", "pressedTint": [0.5, 0.5, 0.5, 1]}],
       "children": [
         {"name": "Left", "components": [{"type": "UIRect", "size": [200, 60]},
                                         {"type": "UIText", "text": "12", "align": "left"}]},
         {"name": "Right", "components": [{"type": "UIRect", "size": [200, 60]},
                                          {"type": "UIText", "text": "34", "align": "right"}]},
         {"name": "Off", "active": false, "components": [{"type": "UIRect"}, {"type": "UIImage"}]}]},
      {"name": "Balance", "active": false, "components": [
         {"type": "UIRect", "size": [150, 54], "anchor": [0.5, 0.25]},
         {"type": "UIText", "text": "2147483647", "fontSize": 38, "shrinkToFit": true}]},
      {"name": "Popup", "active": false, "components": [
         {"type": "UIRect", "size": [200, 60], "anchor": [0.5, 0.75]},
         {"type": "UIText", "text": "+5", "color": [0.5, 1, 0.4, 0.5], "outlineColor": [0.1, 0.1, 0, 1],
          "outlineWidth": 0.1}]},
      {"name": "Line", "active": false, "components": [
         {"type": "UIRect", "size": [466, 68], "anchor": [0.5, 0.75]},
         {"type": "UIText", "text": "", "fontSize": 26, "maxLines": 2}]}
    ]}
  ]})";

class UiDrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.Load(kInterface));
    fixture.Step();
  }
  // Quads as (min, max) boxes of their six vertices, in drawing order.
  std::vector<std::pair<glm::vec2, glm::vec2>> Quads() {
    // The vertices reflect the scene as it was at the last call, so a test must call Quads again
    // after a change before it reads them.
    list.Build(fixture.scene(), ui_test::LabelFont());
    std::vector<std::pair<glm::vec2, glm::vec2>> out;
    const auto& v = list.Vertices();
    for (size_t i = 0; i + 5 < v.size(); i += 6) {
      // Starts inside out, so that the first vertex replaces both corners.
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (size_t k = i; k < i + 6; ++k) {
        lo = glm::min(lo, v[k].position);
        hi = glm::max(hi, v[k].position);
      }
      out.push_back({lo, hi});
    }
    return out;
  }
  testing_support::SceneFixture fixture;
  UiDrawList list;
};

TEST_F(UiDrawListTest, ElementsInOrderWithShapesAndAlignedText) {
  fixture.Find("Tag")->SetActive(false);
  auto quads = Quads();
  // The panel, then two glyphs of the left text and two of the right; the hidden image is left out.
  ASSERT_EQ(quads.size(), 5u);
  glm::vec2 centre(270, 480);
  EXPECT_NEAR(quads[0].first.x, centre.x - 100 - 1, 1e-3f) << "one pixel of margin for the smooth edge";
  EXPECT_NEAR(quads[0].second.y, centre.y + 30 + 1, 1e-3f);
  // Half the width, half the height and the corner radius of the 200 by 60 panel; the last
  // component is 0 for a shape.
  EXPECT_EQ(list.Vertices()[0].shape, glm::vec4(100, 30, 20, 0));
  // Vertex 6 opens the second quad, the first glyph.
  EXPECT_EQ(list.Vertices()[6].shape.w, 1.0f) << "glyphs sample the atlas";
  EXPECT_NEAR(quads[1].first.x, centre.x - 100, 6.0f) << "left text starts at the left edge";
  EXPECT_NEAR(quads[4].second.x, centre.x + 100, 6.0f) << "right text ends at the right edge";
}

// The outline is the same glyphs drawn first, fatter, in its colour faded as the text is.
TEST_F(UiDrawListTest, AnOutlinedTextDrawsItsGlyphsWidenedUnderneathFirst) {
  fixture.Find("Tag")->SetActive(false);
  fixture.Find("Canvas/Popup")->SetActive(true);
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 5u + 2 + 2);
  const auto& v = list.Vertices();
  for (size_t glyph = 0; glyph < 2; ++glyph) {
    const UiVertex& outline = v[6 * (5 + glyph)];
    const UiVertex& text = v[6 * (7 + glyph)];
    EXPECT_EQ(outline.color, Color(0.1f, 0.1f, 0, 0.5f));
    EXPECT_EQ(text.color, Color(0.5f, 1, 0.4f, 0.5f));
    EXPECT_EQ(quads[5 + glyph], quads[7 + glyph]) << "over the same place";
    EXPECT_NEAR(outline.shape.x, 0.5f * 0.1f / ui_test::LabelFont().Reach(), 1e-6f) << "its edge moved out";
    EXPECT_EQ(text.shape, glm::vec4(0, 0, 0, 1));
  }
}

TEST_F(UiDrawListTest, AHeldButtonShowsItsPressedTint) {
  fixture.Find("Tag")->SetActive(false);
  // The touch lands on the panel's centre and is never lifted, so the button is still held when
  // the list is built.
  fixture.BeforeInput([](TouchTracker& t) { t.Down(0, {270, 480}); });
  fixture.Step();
  Quads();
  // The tint multiplies the image colour: (0.2, 0.4, 0.6) times 0.5. Halving a float is exact,
  // hence the plain comparison.
  EXPECT_EQ(list.Vertices()[0].color, Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(UiDrawListTest, WorldLabelsShowOnlyInFrontOfTheCamera) {
  size_t withLabel = Quads().size();
  fixture.Find("Tag")->transform().SetPosition({0, 0, -6});
  size_t behind = Quads().size();
  // Back in front first, so that the next count can drop only because the label is inactive.
  fixture.Find("Tag")->transform().SetPosition({0, 0, 6});
  fixture.Find("Tag")->SetActive(false);
  size_t inactive = Quads().size();
  EXPECT_EQ(behind, 5u);
  EXPECT_EQ(inactive, 5u);
  EXPECT_EQ(withLabel, 5u + 1 + 7) << "background and seven glyphs of 'Water me'";
}

TEST_F(UiDrawListTest, AWorldLabelStaysInsideTheSafeAreaAndLeavesTheScreenWithoutAJump) {
  // The insets are global to the process, so the test clears them at its end; left set, they would
  // shift the layout of later tests.
  engine::Screen::SetSafeInsets({20, 10, 44, 30});
  auto Box = [this](float screenX) {
    // The camera sees 2 tan 30° x 6 x 9/16 across at 6 ahead, over 540 pixels.
    const float across = 12.0f * std::tan(glm::radians(30.0f)) * 0.5625f;
    // Turns a pixel column into world x at depth 6: column 270 gives 0, and column 540 gives half
    // of across, about 1.95.
    fixture.Find("Tag")->transform().SetPosition({(screenX / 540.0f - 0.5f) * across, 0, 6});
    return Quads()[0];
  };
  // Points this close to the edges lie outside the insets, so the box has to be pushed inward on
  // either side.
  for (float x : {1.0f, 530.0f}) {
    auto [lo, hi] = Box(x);
    EXPECT_GE(lo.x, 20.0f) << "the point at " << x;
    EXPECT_LE(hi.x, 540.0f - 10.0f) << "the point at " << x;
  }
  auto [in, inHi] = Box(1.0f);
  auto [out, outHi] = Box(-1.0f);
  // The point travels 2 pixels, from 1 to -1, but the box is held until the point passes 0 and
  // then follows, so it moves by 1.
  EXPECT_NEAR(in.x - out.x, 1.0f, 0.1f) << "past the edge the box moves on with its point, from where it was kept";
  engine::Screen::SetSafeInsets({});
}

// A label whose point nears the screen's edge is kept on the screen only as far as the
// next label lets it: it stops at the other's edge, drawn where the list of words says.
TEST_F(UiDrawListTest, AWorldLabelKeptOnTheScreenStopsWhereItWouldTouchAnother) {
  // The camera sees 2 tan 30° x 6 x 9/16 across at 6 ahead, over 540 pixels.
  const float across = 12.0f * std::tan(glm::radians(30.0f)) * 0.5625f;
  auto PlaceAt = [&](const char* name, float screenX) {
    fixture.Find(name)->transform().SetPosition({(screenX / 540.0f - 0.5f) * across, 0, 6});
  };
  std::vector<DrawnText> words;
  auto Box = [&](const char* name) {
    ListDrawnTexts(fixture.scene(), words);
    for (const DrawnText& w : words)
      if (w.object == fixture.Find(name)) return std::pair{w.min, w.max};
    ADD_FAILURE() << name << " not listed";
    return std::pair{glm::vec2(0.0f), glm::vec2(0.0f)};
  };
  PlaceAt("Tag", 10.0f);
  const auto [keptMin, keptMax] = Box("Tag");
  ASSERT_GT(keptMin.x, 0.0f) << "kept on the screen while alone";
  GameObject& other = *fixture.Find("OtherTag");
  other.SetActive(true);
  const float otherHalf = (Box("OtherTag").second.x - Box("OtherTag").first.x) * 0.5f;
  for (float into : {1.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE("the other's box reaching " + std::to_string(into) + " into the kept one");
    PlaceAt("OtherTag", keptMax.x + otherHalf - into);
    const auto [tagMin, tagMax] = Box("Tag");
    const auto [otherMin, otherMax] = Box("OtherTag");
    EXPECT_FALSE(Overlap(tagMin, tagMax, otherMin, otherMax));
    EXPECT_NEAR(tagMax.x, otherMin.x - 1.0f, 0.01f) << "it stops a pixel short of the other's edge";
    EXPECT_NEAR(otherMin.x + otherHalf, keptMax.x + otherHalf - into, 0.01f) << "the other stays at its point";
    // The draw list's backgrounds are the listed boxes, one pixel wider for the smooth edge.
    int drawn = 0;
    const auto quads = Quads();
    for (const auto& [lo, hi] : quads) {
      for (const DrawnText& w : words)
        drawn += glm::all(glm::lessThan(glm::abs(lo + 1.0f - w.min), glm::vec2(0.01f))) &&
                 glm::all(glm::lessThan(glm::abs(hi - 1.0f - w.max), glm::vec2(0.01f)));
    }
    EXPECT_EQ(drawn, 2);
  }
  other.SetActive(false);
  EXPECT_EQ(Box("Tag"), std::pair(keptMin, keptMax)) << "alone again, kept on the screen again";
}

TEST_F(UiDrawListTest, ATextThatShrinksToFitStaysInsideItsRectangle) {
  fixture.Find("Tag")->SetActive(false);
  // Serves as the count without the balance and as the index of its first digit, since the balance
  // is the last child and is drawn last.
  size_t before = Quads().size();
  fixture.Find("Canvas/Balance")->SetActive(true);
  auto quads = Quads();
  ASSERT_EQ(quads.size(), before + 10);
  float left = quads[before].first.x, right = quads.back().second.x;
  EXPECT_GE(left, 270.0f - 75.0f - 4.0f) << "glyph quads reach a little past the advance";
  EXPECT_LE(right, 270.0f + 75.0f + 4.0f);
  // The rectangle is 150 wide, from 195 to 345, and the ten digits must fill nearly all of it.
  EXPECT_GT(right - left, 140.0f) << "no smaller than it must be";
}

// Each text of a two-line element: how many lines it takes, and whether it keeps its size.
TEST_F(UiDrawListTest, ATwoLineTextBreaksBeforeItShrinksAndStaysInsideItsRectangle) {
  struct Case {
    const char* text;
    int lines;
    bool fullSize;
  };
  const Case cases[] = {
      {"Walk into a plot", 1, true},
      {"Drag down on the comb to scrape the full cells: 9 left", 2, true},
      {"Press BACK to get off the tool, then pick up the honey jars that stand in a long row by the comb", 2, false},
      {"Supercalifragilisticexpialidociouslylong", 1, false},
  };
  fixture.Find("Tag")->SetActive(false);
  const size_t before = Quads().size();
  GameObject& line = *fixture.Find("Canvas/Line");
  line.SetActive(true);
  const glm::vec2 centre(270, 720), half(233, 34);
  std::vector<DrawnText> listed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    line.GetComponent<UIText>()->text = c.text;
    const auto quads = Quads();
    ASSERT_GT(quads.size(), before);
    glm::vec2 lo(1e9f), hi(-1e9f);
    std::vector<glm::vec3> rows;  // each line's middle height, left end and right end
    for (size_t i = before; i < quads.size(); ++i) {
      lo = glm::min(lo, quads[i].first), hi = glm::max(hi, quads[i].second);
      const float mid = (quads[i].first.y + quads[i].second.y) * 0.5f;
      auto row = std::find_if(rows.begin(), rows.end(), [&](glm::vec3 r) { return std::abs(r.x - mid) < 10.0f; });
      if (row == rows.end()) row = rows.insert(rows.end(), {mid, 1e9f, -1e9f});
      row->y = std::min(row->y, quads[i].first.x), row->z = std::max(row->z, quads[i].second.x);
    }
    float drawnWidth = 0.0f;
    for (glm::vec3 row : rows) drawnWidth += row.z - row.y;
    TextLayout full;
    ui_test::LabelFont().Layout(c.text, 26.0f, full);
    EXPECT_GE(lo.x, centre.x - half.x - 4.0f);
    EXPECT_LE(hi.x, centre.x + half.x + 4.0f);
    EXPECT_GE(lo.y, centre.y - half.y - 4.0f);
    EXPECT_LE(hi.y, centre.y + half.y + 4.0f);
    EXPECT_EQ(static_cast<int>(rows.size()), c.lines);
    EXPECT_EQ(drawnWidth > 0.9f * full.width, c.fullSize) << drawnWidth << " of " << full.width << " drawn";
    // The list of drawn words puts the text where it is drawn.
    ListDrawnTexts(fixture.scene(), listed);
    const auto it = std::find_if(listed.begin(), listed.end(), [&](const DrawnText& d) { return d.object == &line; });
    ASSERT_NE(it, listed.end());
    EXPECT_LE(it->min.x, lo.x + 4.0f);
    EXPECT_GE(it->max.x, hi.x - 4.0f);
    EXPECT_LE(it->min.y, lo.y + 4.0f);
    EXPECT_GE(it->max.y, hi.y - 4.0f);
    EXPECT_GE(it->min.x, centre.x - half.x - 0.5f);
    EXPECT_LE(it->max.y, centre.y + half.y + 0.5f);
  }
}

}  // namespace
