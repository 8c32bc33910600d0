// The camera rig: the follow view with its start offset, and the glide to the comb view
// with its button and flag changes.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/math/math.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"
#include "progress/game_manager.h"
#include "support/current_farm.h"
#include "support/farm_fixture.h"

namespace {
using engine::math::Euler;
using game::CameraController;
using game::PlayerController;

constexpr float kCameraFrame = 1.0f / 60.0f;
// Both values repeat CombPos and DesiredRot from the scene text in RigScene, so they have to
// change together. The position is compared exactly, the rotation only within a small tolerance.
const glm::vec3 kCombPos{0, 6, 3.5f};
const glm::vec3 kCombRot{19, 0, 0};

// The camera 10 up and 8 behind the player, a game manager and the interface with the three
// view buttons.
std::string RigScene(float smoothSpeed, float moveSpeed) {
  // The Back button starts inactive and the other two active, which is the button state of the
  // follow view. The player has no position of its own, so the camera's position is also its
  // distance from the player.
  return R"({"objects": [
    {"name": "Player", "components": [{"type": "CharacterController"}, {"type": "Animator"},
      {"type": "PlayerController", "Speed": 6, "RotSpeed": 10, "animator": "Player"}]},
    {"name": "Camera", "position": [0, 10, -8], "rotation": [45, 0, 0], "components": [{"type": "Camera"},
      {"type": "CameraController", "MainCamera": "Camera", "FollowTarget": "Player", "smoothSpeed": )" +
         std::to_string(smoothSpeed) + R"(, "MoveSpeed": )" + std::to_string(moveSpeed) +
         R"(, "CombPos": [0, 6, 3.5], "DesiredRot": [19, 0, 0]}]},
    {"name": "Game", "components": [{"type": "GameManager", "player": "Player", "MainCamera": "Camera"}]},
    {"name": "UI", "components": [
      {"type": "UIManager", "ScrapeButton": "Scrape", "BackButton": "Back", "UpgradeButton": "Upgrade"}]},
    {"name": "Scrape"}, {"name": "Back", "active": false}, {"name": "Upgrade"}]})";
}

class CameraTest : public ::testing::Test {
 protected:
  // The frame stepped here lets the rig run once before a test touches it, and the rig pointer is
  // fetched only afterwards. The defaults ease the follow by a tenth of the way per frame and
  // leave the glide slow enough to last many frames.
  void Load(float smoothSpeed = 0.1f, float moveSpeed = 3.0f) {
    ASSERT_TRUE(fixture.Load(RigScene(smoothSpeed, moveSpeed)));
    fixture.Step(1, kCameraFrame);
    rig = testing_support::CurrentFarm().camera.Get();
    ASSERT_NE(rig, nullptr);
  }
  engine::Transform& Camera() { return rig->transform(); }
  engine::Transform& Player() { return fixture.Find("Player")->transform(); }
  bool Shown(const char* button) { return fixture.Find(button)->ActiveSelf(); }
  // Frames until the glide logs its arrival; -1 if it never does.
  int FramesToArrival(int limit = 600) {
    // Counting from the present number of arrivals lets a test wait for a second glide after an
    // earlier one was logged. An arrival logged inside ChangeViewToScrape itself is therefore not
    // seen here, and the result would be -1.
    size_t before = log.Count("arrived");
    for (int i = 1; i <= limit; ++i) {
      fixture.Step(1, kCameraFrame);
      if (log.Count("arrived") > before) return i;
    }
    return -1;
  }
  testing_support::FarmPhysicsFixture fixture;
  engine::LogCapture log;
  CameraController* rig = nullptr;
};

struct FollowCase {
  float smoothSpeed;
  // Worked through: the camera starts at z -8 and its goal is 6 - 8 = -2, six units away. A factor
  // of 0.25 covers 1.5 of them and gives -6.5.
  float zAfterOneFrame;  // the player jumped from z 0 to z 6: the follow position is z -2
};

class Follow : public CameraTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Follow, EasesTowardTheTargetWithItsStartOffsetByAPerFrameFactor) {
  Load(GetParam().smoothSpeed);
  // The offset is the player's position minus the camera's: (0, 0, 0) - (0, 10, -8). The follow
  // position is therefore the player's position minus the offset.
  EXPECT_EQ(rig->offset, glm::vec3(0, -10, 8));
  Player().SetPosition({0, 0, 6});
  // Knocks the camera off its start orientation. The case with a smoothSpeed of 0 must also turn
  // back to 45 degrees, so the turning can't depend on that factor.
  Camera().SetRotation(Euler({30, 20, 0}));
  fixture.Step(1, kCameraFrame);
  EXPECT_NEAR(Camera().Position().z, GetParam().zAfterOneFrame, 1e-4f);
  EXPECT_NEAR(Camera().Position().y, 10.0f, 1e-4f);
  fixture.Step(60, kCameraFrame);
  EXPECT_LT(glm::length(Camera().Rotation() - Euler({45, 0, 0})), 1e-3f) << "the orientation always eases back";
}

// A factor of 0 leaves the camera where it is, and 3 lands on the goal just as 1 does: the factor
// is capped at 1, so the camera never overshoots.
INSTANTIATE_TEST_SUITE_P(SmoothSpeed, Follow,
                         ::testing::Values(FollowCase{1.0f, -2.0f}, FollowCase{0.25f, -6.5f}, FollowCase{0.0f, -8.0f},
                                           FollowCase{3.0f, -2.0f}));

TEST_F(CameraTest, TheGlideArrivesAtTheCombViewWithTheButtonsAndFlagsOfThatView) {
  Load();
  rig->ChangeViewToScrape();
  // No frame has run since the call, so the buttons and both flags change inside
  // ChangeViewToScrape, not on arrival.
  EXPECT_FALSE(Shown("Scrape"));
  EXPECT_FALSE(Shown("Upgrade"));
  EXPECT_FALSE(rig->followPlayer);
  EXPECT_FALSE(rig->coroutineAllowed);
  glm::vec3 start = Camera().Position();
  fixture.Step(10, kCameraFrame);
  EXPECT_LT(glm::distance(Camera().Position(), kCombPos), glm::distance(start, kCombPos));
  EXPECT_TRUE(rig->isInSceneView) << "still the follow view while gliding";
  ASSERT_GT(FramesToArrival(), 0);
  // Exact equality holds only if the glide ends by setting the target position, as easing alone
  // would leave a remainder.
  EXPECT_EQ(Camera().Position(), kCombPos);
  EXPECT_LT(glm::length(Camera().Rotation() - Euler(kCombRot)), 1e-6f);
  EXPECT_FALSE(rig->isInSceneView);
  EXPECT_FALSE(rig->followPlayer);
  EXPECT_TRUE(rig->coroutineAllowed);
  EXPECT_FALSE(Shown("Scrape"));
  EXPECT_TRUE(Shown("Back"));
  EXPECT_FALSE(Shown("Upgrade"));
  EXPECT_FALSE(testing_support::CurrentFarm().player->enabled()) << "the player's movement is switched off";
  // Half a second more shows that neither the follow nor a leftover glide moves the camera after
  // arrival, and that the arrival is logged just once.
  fixture.Step(30, kCameraFrame);
  EXPECT_EQ(Camera().Position(), kCombPos) << "the comb view stands still";
  EXPECT_EQ(log.Count("arrived"), 1u);
}

TEST_F(CameraTest, ASecondCallDuringTheGlideHidesTheButtonsAgainButStartsNoSecondGlide) {
  Load();
  rig->ChangeViewToScrape();
  fixture.Step(5, kCameraFrame);
  // Shown again by hand, because the first call already hid it and the second call's hiding would
  // otherwise go unnoticed.
  fixture.Find("Scrape")->SetActive(true);
  rig->ChangeViewToScrape();
  EXPECT_FALSE(Shown("Scrape"));
  ASSERT_GT(FramesToArrival(), 0);
  // Gives a wrongly started second glide a full second to log its own arrival.
  fixture.Step(60, kCameraFrame);
  EXPECT_EQ(log.Count("arrived"), 1u);
  EXPECT_EQ(Camera().Position(), kCombPos);
}

TEST_F(CameraTest, AGlideFastEnoughForOneFrameArrivesInsideTheCall) {
  // MoveSpeed times the frame time is 60 × 1/60 = 1. The way is about 12 units long, so the
  // product acts as a share of the way, not as a distance, and 1 covers it all. The checks follow
  // without a step in between.
  Load(0.1f, 60.0f);
  rig->ChangeViewToScrape();
  EXPECT_EQ(log.Count("arrived"), 1u);
  EXPECT_EQ(Camera().Position(), kCombPos);
  EXPECT_FALSE(rig->isInSceneView);
}

TEST_F(CameraTest, AGlideThatStartsOnTheTargetArrivesAtOnceAndLaterGlidesStillRun) {
  Load();
  Camera().SetPosition(kCombPos);
  rig->ChangeViewToScrape();
  EXPECT_EQ(log.Count("arrived"), 1u);
  // The flag has to be set again even when there is nothing to glide, since a later call would
  // start no glide without it.
  EXPECT_TRUE(rig->coroutineAllowed);
  rig->FollowPlayer();
  // The follow needs these frames to carry the camera away from the comb, so that the second glide
  // has a way to go and takes at least one frame.
  fixture.Step(120, kCameraFrame);
  rig->ChangeViewToScrape();
  EXPECT_GT(FramesToArrival(), 0);
  EXPECT_EQ(log.Count("arrived"), 2u);
}

TEST_F(CameraTest, FollowPlayerTurnsTheFollowBackOnAndItCarriesTheCameraHome) {
  Load(0.1f);
  rig->ChangeViewToScrape();
  ASSERT_GT(FramesToArrival(), 0);
  rig->FollowPlayer();
  EXPECT_TRUE(rig->followPlayer);
  EXPECT_TRUE(rig->isInSceneView);
  EXPECT_FALSE(Shown("Back"));
  // At 0.1 per frame, 0.9 of the distance remains after each frame. After 300 frames that is far
  // below the tolerance of 1e-3.
  fixture.Step(300, kCameraFrame);
  EXPECT_LT(glm::distance(Camera().Position(), glm::vec3(0, 10, -8)), 1e-3f);
  EXPECT_LT(glm::length(Camera().Rotation() - Euler({45, 0, 0})), 1e-3f);
  EXPECT_FALSE(Shown("Scrape")) << "nothing here shows the scrape button again";
}

}  // namespace
