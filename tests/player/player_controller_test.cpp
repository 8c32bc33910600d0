// The player's movement through the real frame loop and Bullet, driven by the joystick axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/anim/animator.h"
#include "platform/math/math.h"
#include "player/joystick.h"
#include "player/player_controller.h"
#include "support/current_farm.h"
#include "support/farm_fixture.h"

namespace {
using game::Joystick;
using game::PlayerController;

constexpr float kPlayerFrame = 1.0f / 60.0f;
// Has to match Speed in the scene text below, since the expected distances are computed from it.
constexpr float kSpeed = 6.0f;

// The player at the origin facing +z; `others` adds objects to the scene.
std::string PlayerScene(const std::string& others = "") {
  // The text in `others` lands inside the objects array right after the stick, so it must begin
  // with a comma. The capsule's centre at 0.9 is half its height of 1.8, which puts its feet at y
  // 0.
  return R"({"objects": [{"name": "Player", "tag": "Player", "components": [
      {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
      {"type": "Animator"},
      {"type": "PlayerController", "Speed": 6, "RotSpeed": 10, "animator": "Player"}]},
    {"name": "Stick", "components": [{"type": "Joystick", "Out_Circle": "Stick/Ring", "Inner_Circle": "Stick/Knob"}],
     "children": [{"name": "Ring", "components": [{"type": "UIRect", "size": [200, 200]}]},
                  {"name": "Knob", "components": [{"type": "UIRect", "size": [90, 90]}]}]})" +
         others + "]}";
}

class PlayerTest : public ::testing::Test {
 protected:
  void Load(const std::string& scene = PlayerScene()) {
    ASSERT_TRUE(fixture.Load(scene));
    fixture.Step(1, kPlayerFrame);
    player = testing_support::CurrentFarm().player.Get();
    ASSERT_NE(player, nullptr);
  }
  // The stick's axes, as a finger on it would set them.
  static void Axes(float h, float v) {
    // Written straight into the component. Without touch events the values stay as they are, so a
    // test sets them once and then steps many frames.
    Joystick& stick = *testing_support::CurrentFarm().joystick;
    stick.horizontalInput = h;
    stick.verticalInput = v;
  }
  glm::vec3 Position() const { return player->transform().Position(); }
  float Yaw() const { return player->transform().EulerAngles().y; }
  bool Bool(const char* name) const { return player->animator->GetBool(name); }
  testing_support::FarmPhysicsFixture fixture;
  PlayerController* player = nullptr;
};

struct AxesCase {
  float h, v;
  glm::vec3 perSecond;  // the distance covered in one second of frames
  bool running;
};

class Deflection : public PlayerTest, public ::testing::WithParamInterface<AxesCase> {};

TEST_P(Deflection, MovesAlongTheAxesBySpeedAndFrameTimeWithoutNormalising) {
  Load();
  Axes(GetParam().h, GetParam().v);
  fixture.Step(60, kPlayerFrame);
  glm::vec3 moved = Position();
  EXPECT_NEAR(moved.x, GetParam().perSecond.x, 1e-3f);
  // Compared exactly: walking on the level must not lift or sink the player at all.
  EXPECT_EQ(moved.y, 0.0f);
  EXPECT_NEAR(moved.z, GetParam().perSecond.z, 1e-3f);
  EXPECT_EQ(Bool("isRunning"), GetParam().running);
  EXPECT_FALSE(Bool("isWalking"));
}

// The case of 0.1 on both axes has a length of about 0.14 yet stays still, so the dead zone is
// tested per axis. Just past it, 0.1001 moves at its full value, about 0.6 units in the second,
// with the dead zone not subtracted.
INSTANTIATE_TEST_SUITE_P(Axes, Deflection,
                         ::testing::Values(AxesCase{0, 1, {0, 0, kSpeed}, true}, AxesCase{1, 0, {kSpeed, 0, 0}, true},
                                           AxesCase{1, 1, {kSpeed, 0, kSpeed}, true},  // √2 × Speed along the diagonal
                                           AxesCase{-0.5f, 0, {-0.5f * kSpeed, 0, 0}, true},
                                           AxesCase{0, -1, {0, 0, -kSpeed}, true},
                                           AxesCase{0.1f, 0.1f, {0, 0, 0}, false},  // the dead zone is strict
                                           AxesCase{0.1001f, 0, {0.1001f * kSpeed, 0, 0}, true}));

TEST_F(PlayerTest, TurnsTowardTravelAndKeepsItsFacingAfterRelease) {
  Load();
  Axes(1, 0);
  fixture.Step(1, kPlayerFrame);
  EXPECT_GT(Yaw(), 0.0f);
  // The share is 10 / 60, a sixth of the way, so the first frame turns about 15 degrees of the 90.
  // The limit of 18 leaves a little room.
  EXPECT_LT(Yaw(), 90.0f * 0.2f) << "one frame turns by frame time × RotSpeed of the way";
  fixture.Step(59, kPlayerFrame);
  // Each frame leaves five sixths of the angle. After 60 frames less than 0.002 degrees remain,
  // within the tolerance.
  EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
  Axes(0, 0);
  glm::vec3 stoppedAt = Position();
  fixture.Step(30, kPlayerFrame);
  EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
  EXPECT_EQ(Position(), stoppedAt);
  EXPECT_FALSE(Bool("isRunning"));
  EXPECT_FALSE(Bool("isWalking"));
}

TEST_F(PlayerTest, ASpeedChangeLastsOneFrameUnlessThePlayerIsWorking) {
  Load();
  Axes(0, 1);
  player->MultiplySpeed(2);
  fixture.Step(1, kPlayerFrame);
  // The doubled frame covers 12 / 60 = 0.2 units. The next one is back to 0.1, which makes 0.3 in
  // total, or three plain frames.
  EXPECT_NEAR(Position().z, 2 * kSpeed * kPlayerFrame, 1e-5f);
  fixture.Step(1, kPlayerFrame);
  EXPECT_NEAR(Position().z, 3 * kSpeed * kPlayerFrame, 1e-5f);

  // While this flag is set the factor lasts: one call gives all ten frames 0.3 × 6 = 1.8 units per
  // second, 0.3 units together. The flag also selects walking in place of running.
  player->isWorking = true;
  player->MultiplySpeed(0.3f);
  float z = Position().z;
  fixture.Step(10, kPlayerFrame);
  EXPECT_NEAR(Position().z - z, 10 * 0.3f * kSpeed * kPlayerFrame, 1e-4f);
  EXPECT_TRUE(Bool("isWalking"));
  EXPECT_FALSE(Bool("isRunning"));
}

TEST_F(PlayerTest, ASwitchedOffPlayerNeitherMovesNorChangesItsAnimation) {
  Load();
  Axes(0, 1);
  fixture.Step(1, kPlayerFrame);
  player->SetEnabled(false);
  glm::vec3 at = Position();
  // Releasing the stick would normally clear isRunning. It stays true because a switched-off
  // component no longer updates the animator.
  Axes(0, 0);
  fixture.Step(10, kPlayerFrame);
  EXPECT_EQ(Position(), at);
  EXPECT_TRUE(Bool("isRunning"));
}

// A fence along x whose near face is at z = 3, as the farm's fences are built.
constexpr const char* kFence =
    R"(, {"name": "Fence", "position": [0, 0, 3.2], "components": [{"type": "BoxCollider", "size": [20, 1.6, 0.4], "center": [0, 0.8, 0]}]})";

TEST_F(PlayerTest, WalkingIntoAFenceStopsAtItAndSlidesAlongIt) {
  // The fence's centre at z 3.2 less half its depth of 0.4 puts the near face at 3.
  Load(PlayerScene(kFence));
  Axes(0, 1);
  for (int i = 0; i < 120; ++i) {
    fixture.Step(1, kPlayerFrame);
    // Checked after every frame, so that even a brief push into the fence fails. The player's
    // centre may come no closer than its radius of 0.4 to the face, so z stays below 2.6.
    ASSERT_LT(Position().z, 3.0f - 0.4f) << "frame " << i;
  }
  // A gap of 0.02 remains between capsule and fence, so the player rests at z 2.58. The 120 frames
  // would cover 12 units in the open, far more than needed to get here.
  EXPECT_NEAR(Position().z, 3.0f - 0.4f - 0.02f, 1e-3f);
  // Pushes diagonally into the fence for a second. The x part still covers its full 6 units while
  // the z part is blocked, and y stays at 0, so the player doesn't climb.
  Axes(1, 1);
  fixture.Step(60, kPlayerFrame);
  EXPECT_NEAR(Position().x, kSpeed, 0.05f) << "the part along the fence is kept";
  EXPECT_LT(Position().z, 3.0f - 0.4f);
  EXPECT_EQ(Position().y, 0.0f);
}

}  // namespace
