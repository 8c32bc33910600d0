/*
 * Sends finger events through the frame loop and checks the axes and the positions of stick and
 * knob that result. Each test puts its events into a frame with Frame, which applies them before
 * the input is read, then looks at the state the frame left behind. Finger positions and the
 * scene's layout share the same units, so expected axes are finger travel divided by the ring's
 * width of 200.
 */
#include <gtest/gtest.h>

#include "player/joystick.h"
#include "support/farm_fixture.h"

namespace {
using game::Joystick;

// A stick of ring 200 x 200 and knob 90 at (270, 190), and a button in the top corner.
constexpr const char* kJoystickScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Stick", "position": [270, 190, 0], "components": [{"type": "UIRect", "size": [200, 200]},
     {"type": "Joystick", "Out_Circle": "Canvas/Stick/Ring", "Inner_Circle": "Canvas/Stick/Knob"}],
   "children": [{"name": "Ring", "components": [{"type": "UIRect", "size": [200, 200]}]},
                {"name": "Knob", "components": [{"type": "UIRect", "size": [90, 90]}]}]},
  {"name": "Button", "position": [470, 890, 0], "components": [{"type": "UIRect", "size": [100, 100]},
     {"type": "UIImage"}, {"type": "UIButton"}]}]}]})";

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.Load(kJoystickScene));
    fixture.Step();
  }
  // One frame with the given finger events applied.
  template <class F>
  void Frame(F&& events) {
    fixture.BeforeInput(std::forward<F>(events));
    fixture.Step();
    // The hook stays installed after the step, so an empty one replaces it; otherwise a later step
    // would apply the same events again.
    fixture.BeforeInput([](engine::TouchTracker&) {});
  }
  const Joystick& Axes() { return *fixture.Find("Canvas/Stick")->GetComponent<Joystick>(); }
  glm::vec3 Stick() { return fixture.Find("Canvas/Stick")->transform().Position(); }
  glm::vec3 Knob() { return fixture.Find("Canvas/Stick/Knob")->transform().Position(); }
  testing_support::FarmFixture fixture;
};

TEST_F(JoystickTest, FullRingWidthGivesOneAndTheKnobStopsAtWidthPlusRadius) {
  Frame([](auto& t) { t.Down(0, {100, 400}); });
  EXPECT_EQ(Stick(), glm::vec3(100, 400, 0)) << "the stick jumps under the finger";
  Frame([](auto& t) { t.Move(0, {300, 400}); });
  EXPECT_FLOAT_EQ(Axes().horizontalInput, 1.0f);
  EXPECT_FLOAT_EQ(Axes().verticalInput, 0.0f);
  Frame([](auto& t) { t.Move(0, {600, 400}); });
  EXPECT_FLOAT_EQ(Axes().horizontalInput, 1.0f);
  // The finger is 500 to the right, but the knob stops at the ring's width of 200 plus half its
  // own 90, at x 345.
  EXPECT_FLOAT_EQ(Knob().x, 100 + 200 + 45);
  Frame([](auto&) {});  // a resting finger keeps the axes
  EXPECT_FLOAT_EQ(Axes().horizontalInput, 1.0f);
  Frame([](auto& t) { t.Up(0, {600, 400}); });
  EXPECT_EQ(Axes().horizontalInput, 0.0f);
  EXPECT_EQ(Axes().verticalInput, 0.0f);
  EXPECT_EQ(Stick(), glm::vec3(270, 190, 0));
  EXPECT_EQ(Knob(), Stick());
}

TEST_F(JoystickTest, ATouchOnAButtonLeavesTheStickButStillDragsTheKnob) {
  Frame([](auto& t) { t.Down(0, {470, 890}); });
  EXPECT_EQ(Stick(), glm::vec3(270, 190, 0));
  // The travel counts from where the finger went down, not from the stick's centre: -50 / 200 =
  // -0.25.
  Frame([](auto& t) { t.Move(0, {470, 840}); });
  EXPECT_FLOAT_EQ(Axes().verticalInput, -0.25f);
}

TEST_F(JoystickTest, OnlyTheFirstFingerDrivesTheStick) {
  Frame([](auto& t) {
    // Finger 3 lands before finger 1, so the order of landing decides and not the lower id.
    // Counting finger 1's move of 100 would give a horizontal 0.5.
    t.Down(3, {100, 400});
    t.Down(1, {400, 600});
  });
  Frame([](auto& t) {
    t.Move(1, {500, 600});
    t.Move(3, {100, 450});
  });
  EXPECT_EQ(Stick(), glm::vec3(100, 400, 0));
  EXPECT_FLOAT_EQ(Axes().horizontalInput, 0.0f);
  EXPECT_FLOAT_EQ(Axes().verticalInput, 0.25f);
}

}  // namespace
