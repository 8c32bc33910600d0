// The yard's physics on the farm: the floor carries knocked-over honey boxes without
// catching the walking player.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_session.h"
#include "platform/core/log.h"
#include "platform/input/touch_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "support/open_session.h"
#include "support/run_binary.h"
#include "support/touch_script_builder.h"

namespace {
using testing_support::TouchScriptBuilder;

class Farm {
 public:
  Farm() {
    session_ = testing_support::OpenSession({"", dir_.File("save.db")});
    session_->Step(kFrame);
  }
  engine::Scene& scene() { return session_->scene(); }
  // Plays the whole script from the next frame on, and a second more.
  void Play(const TouchScriptBuilder& script) {
    engine::TouchScriptResult parsed = engine::ParseTouchScript(script.Text());
    ASSERT_EQ(parsed.error, "");
    const long start = session_->Frame();
    auto player = std::make_shared<engine::TouchScriptPlayer>(std::move(parsed.events));
    session_->SetTouchFeeder([player, start](long frame, engine::TouchTracker& t) { player->Feed(frame - start, t); });
    for (long i = 0; i < script.NextFrame() + 60; ++i) session_->Step(kFrame);
  }
  glm::vec3 PlayerAt() { return scene().Find("Player")->transform().Position(); }

 private:
  static constexpr float kFrame = 1.0f / 60.0f;
  testing_support::TempDir dir_;
  std::unique_ptr<app::GameSession> session_;
};

// Full speed is 0.1 a frame: 5 units down the path, 3 across, and 2.8 back on each axis.
TouchScriptBuilder Stroll() {
  TouchScriptBuilder walk;
  walk.Stick(0, -1, 50).Stick(1, 0, 30).Stick(-0.7f, 0.7f, 40);
  return walk;
}

// The same walk twice, one session after the other: with the floor and with it switched off.
TEST(YardFloor, ThePlayerWalksAcrossTheFloorAsIfItWereNotThere) {
  auto walkWithFloor = [](bool floor) {
    Farm farm;
    farm.scene().Find("Floor")->GetComponent<engine::BoxCollider>()->SetEnabled(floor);
    farm.Play(Stroll());
    return farm.PlayerAt();
  };
  const glm::vec3 walked = walkWithFloor(true);
  EXPECT_NEAR(walked.x, 3.0f - 2.8f, 0.05f);
  EXPECT_NEAR(walked.z, -5.0f + 2.8f, 0.05f);
  EXPECT_EQ(walked.y, 0.0f) << "never lifted or dropped";
  EXPECT_LT(glm::distance(walked, walkWithFloor(false)), 1e-4f);
}

// From the start up the path to the cross path, along it to the boxes beside the station,
// and into them.
TEST(YardFloor, KnockedHoneyBoxesTumbleAndRestOnTheFloor) {
  Farm farm;
  engine::LogCapture log;
  TouchScriptBuilder walk;
  walk.Stick(0, 1, 80).Stick(1, 0, 76).Stick(0, 1, 22);
  farm.Play(walk);
  EXPECT_EQ(log.Count("Add Physics"), 3u);
  int resting = 0;
  for (engine::Rigidbody* body : farm.scene().FindObjectsOfType<engine::Rigidbody>()) {
    engine::GameObject& box = body->gameObject();
    if (!box.CompareTag("HoneyBox")) continue;
    EXPECT_EQ(box.transform().Parent(), &farm.scene().Find("HoneyBoxes")->transform());
    if (box.transform().Position().y > 0.25f) ++resting;
  }
  EXPECT_EQ(resting, 3) << "all three above the ground, none fallen through";
}

}  // namespace
