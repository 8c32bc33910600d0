/*
 * Checks touch input from text to touch list: ParseTouchScript turns lines into events and frame
 * times, TouchScriptPlayer feeds them to a TouchTracker frame by frame, and the tracker gives each
 * finger its phase and movement. TouchRecording goes the other way, writing a live tracker's input
 * down as text the same parser reads. In each frame the tracker's BeginFrame comes before its
 * events. Recording and parser must therefore agree on what a valid script is, which the round
 * trip puts to the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/time.h"
#include "platform/input/touch_recording.h"
#include "platform/input/touch_script.h"

namespace {
using namespace engine;

TEST(TouchScript, RefusesMalformedLinesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Comments and blank lines count towards the line number, and a finger's state carries from line
  // to line, so a move after a cancel is refused. Numbers too long for an integer get the same
  // message as other values out of range. The limit of 10368000 frames is 86400 seconds at 120
  // frames each.
  const Case cases[] = {
      {"1 down 0 10 10\n2 drag 0 10 10\n", "line 2: unknown event 'drag' (down, move, up or cancel)"},
      {"0 down 0 10 10\n", "line 1: the frame must be a whole number from 1"},
      {"1.5 down 0 10 10\n", "line 1: the frame must be a whole number from 1"},
      {"1 down 0 10\n", "line 1: expected 'FRAME down|move|up|cancel FINGER X Y'"},
      {"1 down 0 10 10 10\n", "line 1: expected 'FRAME down|move|up|cancel FINGER X Y'"},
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
      {"1 down 0 1 1\n2 cancel 0 1 1\n3 move 0 1 1\n", "line 3: finger 0 is not down"},
      // The lines a recording adds.
      {"seed 7\nseed 8\n", "line 2: 'seed' is said twice"},
      {"seed -1\n", "line 1: the seed must be a whole number"},
      {"size 540x960\nsize 540x960\n", "line 2: 'size' is said twice"},
      {"size 540\n", "line 1: the size must be WxH, each from 64 to 8192"},
      {"size 63x960\n", "line 1: the size must be WxH, each from 64 to 8192"},
      {"frames 0\n", "line 1: the frames must be a whole number from 1"},
      // No session lasts for ever: a recording holds a day of play at the most.
      {"frames 1000000000000000000\n", "line 1: more frames than a day of play holds (at most 10368000)"},
      {"frames 9223372036854775807\n", "line 1: more frames than a day of play holds (at most 10368000)"},
      {"frames 99999999999999999999\n", "line 1: more frames than a day of play holds (at most 10368000)"},
      {"frames 10368001\n", "line 1: more frames than a day of play holds (at most 10368000)"},
      {"frames 1200\nframes 600\n", "line 2: the frames go down from 1200"},
      {"0 dt 0.02\n", "line 1: the frame must be a whole number from 1"},
      {"1 dt 0\n", "line 1: a frame time is seconds above 0, at most 1"},
      {"1 dt 1.5\n", "line 1: a frame time is seconds above 0, at most 1"},
      {"1 dt nan\n", "line 1: a frame time is seconds above 0, at most 1"},
      {"5 dt 0.02\n5 dt 0.03\n", "line 2: frame times go in frame order"},
      {"seeds 7\n", "line 1: expected 'FRAME down|move|up|cancel FINGER X Y'"},
  };
  // A parse that succeeds has an empty error, so a malformed text that is wrongly accepted fails
  // here too.
  for (const Case& c : cases) EXPECT_EQ(ParseTouchScript(c.text).Error(), c.error) << c.text;
}

TEST(TouchScript, ReadsEventsInFrameOrderWithComments) {
  // The lines stand in the order 5, 1, 3 and must come out as 1, 3, 5. A trailing comment, a
  // carriage return and a leading tab are there to be skipped.
  Result<TouchScript> r = ParseTouchScript("5 up 0 3 4  # lift\r\n1 down 0 1 2\n\t3 move 0 2.5 -1\n");
  ASSERT_EQ(r.Error(), "");
  ASSERT_EQ(r->events.size(), 3u);
  EXPECT_EQ(r->events[0].frame, 1);
  EXPECT_EQ(r->events[1].kind, TouchEvent::Kind::Move);
  EXPECT_FLOAT_EQ(r->events[1].y, -1.0f);
  EXPECT_EQ(r->events[2].kind, TouchEvent::Kind::Up);
}

TEST(TouchTracker, PhasesFollowTheFingerAcrossFrames) {
  TouchTracker t;
  TouchScriptPlayer player(ParseTouchScript("1 down 0 10 10\n1 down 1 50 50\n2 move 0 15 12\n4 up 0 20 12\n")->events);
  auto frame = [&](long n) {
    // BeginFrame has to come first: it clears the last frame's movement and drops lifted fingers,
    // and the events fed afterwards set this frame's phases.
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
  // The up event carries a position of its own, so the last frame still reports the way from (15,
  // 12) to (20, 12).
  EXPECT_EQ(t.Touches()[0].deltaPosition, glm::vec2(5, 0));
  frame(5);
  ASSERT_EQ(t.Touches().size(), 1u) << "a lifted finger stays one frame only";
  EXPECT_EQ(t.Touches()[0].fingerId, 1);
}

// A session's touch list, written down as it goes (taken in parts, appended one after
// the other) and played back into a fresh list, goes through the same phases at the same
// places, frame by frame, with the same times (a stalled frame, 2.5 s, as the step the game
// takes for it).
TEST(TouchRecording, PlaysBackTheSessionItWroteDown) {
  const float frameTimes[] = {1.0f / 60.0f, 1.0f / 60.0f, 0.0713f, 2.5f, 0.0166f, 0.0166f};
  TouchTracker live;
  TouchRecording recording(42, {540, 960});
  live.Record(&recording);
  std::vector<std::vector<Touch>> seen;
  std::string text = recording.TakeLines();
  for (long frame = 1; frame <= 6; ++frame) {
    // These parts are taken between frames, before the new one begins. Joined, they must still
    // parse as one script, so no part may say the seed or size again, or go back in frame times.
    if (frame == 3 || frame == 4) text += recording.TakeLines();
    // The tracker's own BeginFrame takes no number, so the recording has to be told the frame
    // before any touch in it arrives.
    recording.BeginFrame(frame, frameTimes[frame - 1]);
    live.BeginFrame();
    // Some of these calls would be refused if written down as made: a move or cancel of a finger
    // that is not down, and a down of one that is. The recording must hold what the tracker did
    // with them, or the parse below fails.
    switch (frame) {
      case 1:
        live.Down(0, {10.1f, 20.2f});
        live.Move(3, {1, 1});
        break;  // finger 3 is not down: nothing
      case 2:
        live.Down(0, {11.5f, 20.2f});
        live.Down(1, {300, 400});
        break;  // a held finger's down moves it
      case 3:
        live.Up(0, {12.0f, 21.0f});
        live.Down(0, {50, 60});
        break;  // lifted and down again
      case 4:
        live.Cancel(1);
        live.Cancel(1);
        break;
      // Thirds have no exact decimal form. The positions are compared with plain equality later,
      // so the text must carry enough digits to read back the very same floats.
      case 5: live.Move(0, {1.0f / 3.0f, 2.0f / 3.0f}); break;
    }
    // Keeps a copy of the list, since the tracker changes its own in the next frame; frame n is at
    // index n - 1.
    seen.push_back(live.Touches());
  }

  text += recording.TakeLines();
  Result<TouchScript> script = ParseTouchScript(text);
  ASSERT_EQ(script.Error(), "") << text;
  EXPECT_EQ(script->seed, 42u);
  EXPECT_EQ(script->size, glm::ivec2(540, 960));
  // Frame 6 has no touch event, so the length of the session cannot be taken from the last one.
  EXPECT_EQ(script->frames, 6);
  TouchTracker replayed;
  TouchScriptPlayer player(script->events, script->frameTimes);
  for (long frame = 1; frame <= 6; ++frame) {
    // For frame 4 this expects the longest step the game takes, not the 2.5 s that passed; the
    // parser would refuse a frame time above 1 second.
    EXPECT_EQ(player.FrameTimeOf(frame, 1.0f), std::min(frameTimes[frame - 1], Time::kMaxFrameTime))
        << "frame " << frame;
    replayed.BeginFrame();
    player.Feed(frame, replayed);
    const std::vector<Touch>& got = replayed.Touches();
    // Stops the test on a different count, as the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(got.size(), seen[frame - 1].size()) << "frame " << frame;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].fingerId, seen[frame - 1][i].fingerId);
      EXPECT_EQ(got[i].phase, seen[frame - 1][i].phase) << "frame " << frame;
      EXPECT_EQ(got[i].position, seen[frame - 1][i].position) << "frame " << frame;
      EXPECT_EQ(got[i].deltaPosition, seen[frame - 1][i].deltaPosition) << "frame " << frame;
    }
  }
}

TEST(TouchScript, AScriptWithoutFrameTimesLeavesTheRunsOwn) {
  TouchScriptPlayer player(ParseTouchScript("1 down 0 1 1\n")->events);
  EXPECT_EQ(player.FrameTimeOf(1, 0.02f), 0.02f);
  // A frame time holds from its frame until another is given: frame 2 still gets the caller's
  // 0.02, while 3 and 9 both get 0.05.
  TouchScriptPlayer timed({}, ParseTouchScript("3 dt 0.05\n")->frameTimes);
  EXPECT_EQ(timed.FrameTimeOf(2, 0.02f), 0.02f);
  EXPECT_EQ(timed.FrameTimeOf(3, 0.02f), 0.05f);
  EXPECT_EQ(timed.FrameTimeOf(9, 0.02f), 0.05f);
}

}  // namespace
