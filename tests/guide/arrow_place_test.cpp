// Where the guide's arrow goes: beside its target on the first side that covers no word and
// stays on the screen, and at the screen's edge, pointing the way, for a place off it.
#include "guide/arrow_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using engine::DrawnText;
using game::ArrowPlace;
using game::ArrowWay;

constexpr glm::vec2 kArrow{40.0f, 40.0f};

game::ArrowRoom Room(const std::vector<DrawnText>& words) {
  return {{0.0f, 0.0f}, {540.0f, 960.0f}, kArrow, 5.0f, words};
}

bool Covers(const ArrowPlace& place, const std::vector<DrawnText>& words) {
  const glm::vec2 min = place.centre - kArrow * 0.5f, max = place.centre + kArrow * 0.5f;
  for (const DrawnText& w : words) {
    if (engine::Overlap(min, max, w.min, w.max) || engine::Overlap(min, max, w.panelMin, w.panelMax)) {
      return true;
    }
  }
  return false;
}

TEST(ArrowPlace, BesideItsTargetOnTheFirstSideThatCoversNoWord) {
  const glm::vec2 buttonMin{200.0f, 400.0f}, buttonMax{340.0f, 460.0f};
  const DrawnText priceAbove{nullptr, {220.0f, 470.0f}, {320.0f, 500.0f}};
  const DrawnText tagRight{nullptr, {345.0f, 380.0f}, {420.0f, 480.0f}};
  const DrawnText wideAbove{nullptr, {0.0f, 465.0f}, {540.0f, 700.0f}};
  struct Case {
    const char* what;
    glm::vec2 min, max;
    std::vector<DrawnText> words;
    ArrowWay way;
  };
  const Case cases[] = {
      {"nothing in the way: above, pointing down", buttonMin, buttonMax, {}, ArrowWay::Down},
      {"a price just above: beside it", buttonMin, buttonMax, {priceAbove}, ArrowWay::Left},
      {"the whole width above taken: on its right, pointing left", buttonMin, buttonMax, {wideAbove}, ArrowWay::Left},
      {"above and its right taken: on its left", buttonMin, buttonMax, {wideAbove, tagRight}, ArrowWay::Right},
      {"a button at the top of the screen: not off it", {200.0f, 900.0f}, {340.0f, 960.0f}, {}, ArrowWay::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArrowPlace place = game::ArrowBeside(c.min, c.max, Room(c.words));
    EXPECT_EQ(place.way, c.way);
    EXPECT_FALSE(Covers(place, c.words));
    EXPECT_TRUE(game::OnScreen(place.centre, Room(c.words)));
    EXPECT_FALSE(engine::Overlap(place.centre - kArrow * 0.5f, place.centre + kArrow * 0.5f, c.min, c.max))
        << "the arrow never hides what it points at";
  }
}

TEST(ArrowPlace, APlaceOffTheScreenGetsAnArrowAtTheEdgeThatPointsToIt) {
  struct Case {
    const char* what;
    glm::vec2 target;
    bool behind;
    ArrowWay way;
  };
  const Case cases[] = {
      {"far left", {-300.0f, 500.0f}, false, ArrowWay::Left},
      {"far right", {900.0f, 400.0f}, false, ArrowWay::Right},
      {"above", {300.0f, 1500.0f}, false, ArrowWay::Up},
      {"below", {250.0f, -200.0f}, false, ArrowWay::Down},
      {"behind the camera, seen mirrored on the left", {-100.0f, 480.0f}, true, ArrowWay::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArrowPlace place = game::ArrowAtEdge(c.target, c.behind, Room({}));
    EXPECT_EQ(place.way, c.way);
    EXPECT_TRUE(game::OnScreen(place.centre, Room({})));
    const glm::vec2 fromEdge = glm::min(place.centre, glm::vec2(540.0f, 960.0f) - place.centre);
    EXPECT_LT(std::min(fromEdge.x, fromEdge.y), kArrow.x) << "at the edge";
  }
  // A counter on the top edge, its number on a wider pill: the arrow moves in off both.
  const std::vector<DrawnText> counter{
      {nullptr, {280.0f, 900.0f}, {330.0f, 940.0f}, false, nullptr, {200.0f, 880.0f}, {400.0f, 960.0f}}};
  const ArrowPlace place = game::ArrowAtEdge({300.0f, 1500.0f}, false, Room(counter));
  EXPECT_EQ(place.way, ArrowWay::Up);
  EXPECT_FALSE(Covers(place, counter));
  // A wide label along the right edge, at the arrow's height: the arrow slides along the
  // edge past it rather than into the screen.
  const std::vector<DrawnText> tag{{nullptr, {100.0f, 380.0f}, {540.0f, 440.0f}}};
  const ArrowPlace slid = game::ArrowAtEdge({900.0f, 400.0f}, false, Room(tag));
  EXPECT_EQ(slid.way, ArrowWay::Right);
  EXPECT_FALSE(Covers(slid, tag));
  EXPECT_GT(slid.centre.x, 540.0f - kArrow.x) << "still at the edge";
}

}  // namespace
