#include <gtest/gtest.h>

#include "platform/input/touch_script.h"

namespace {
using namespace engine;

TEST(TouchScript, RefusesMalformedLinesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1 down 0 10 10\n2 drag 0 10 10\n", "line 2: unknown event 'drag' (down, move or up)"},
      {"0 down 0 10 10\n", "line 1: the frame must be a whole number from 1"},
      {"1.5 down 0 10 10\n", "line 1: the frame must be a whole number from 1"},
      {"1 down 0 10\n", "line 1: expected 'FRAME down|move|up FINGER X Y'"},
      {"1 down 0 10 10 10\n", "line 1: expected 'FRAME down|move|up FINGER X Y'"},
      {"1 down -1 10 10\n", "line 1: the finger must be a whole number 0 to 1000"},
      {"1 down 0 ten 10\n", "line 1: X and Y must be numbers from -1000000 to 1000000"},
      {"1 down 0 nan 10\n", "line 1: X and Y must be numbers from -1000000 to 1000000"},
      {"1 down 0 1e99 10\n", "line 1: X and Y must be numbers from -1000000 to 1000000"},
      // Finite, yet far enough off the screen to turn the joystick's axes into NaN.
      {"1 down 0 10 10\n2 move 0 3.4e38 -3.4e38\n", "line 2: X and Y must be numbers from -1000000 to 1000000"},
      {"1 down 0 -1000001 10\n", "line 1: X and Y must be numbers from -1000000 to 1000000"},
      {"# comment\n\n3 move 0 1 1\n", "line 3: finger 0 is not down"},
      {"1 down 0 1 1\n2 down 0 1 1\n", "line 2: finger 0 is already down"},
      {"99999999999999999999 down 0 1 1\n", "line 1: the frame must be a whole number from 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTouchScript(c.text).error, c.error) << c.text;
}

TEST(TouchScript, ReadsEventsInFrameOrderWithComments) {
  TouchScriptResult r = ParseTouchScript("5 up 0 3 4  # lift\r\n1 down 0 1 2\n\t3 move 0 2.5 -1\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0].frame, 1);
  EXPECT_EQ(r.events[1].kind, TouchEvent::Kind::Move);
  EXPECT_FLOAT_EQ(r.events[1].y, -1.0f);
  EXPECT_EQ(r.events[2].kind, TouchEvent::Kind::Up);
}

TEST(TouchTracker, PhasesFollowTheFingerAcrossFrames) {
  TouchTracker t;
  TouchScriptPlayer player(ParseTouchScript("1 down 0 10 10\n1 down 1 50 50\n2 move 0 15 12\n4 up 0 20 12\n").events);
  auto frame = [&](long n) {
    t.BeginFrame();
    player.Feed(n, t);
  };
  frame(1);
  ASSERT_EQ(t.Touches().size(), 2u);
  EXPECT_EQ(t.Touches()[0].phase, TouchPhase::Began);
  frame(2);
  EXPECT_EQ(t.Touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(t.Touches()[0].deltaPosition, glm::vec2(5, 2));
  EXPECT_EQ(t.Touches()[1].phase, TouchPhase::Stationary);
  frame(3);
  EXPECT_EQ(t.Touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(t.Touches()[0].deltaPosition, glm::vec2(0, 0));
  frame(4);
  EXPECT_EQ(t.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(t.Touches()[0].deltaPosition, glm::vec2(5, 0));
  frame(5);
  ASSERT_EQ(t.Touches().size(), 1u) << "a lifted finger stays one frame only";
  EXPECT_EQ(t.Touches()[0].fingerId, 1);
}

}  // namespace
