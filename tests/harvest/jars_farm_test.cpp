// The yard's physics on the farm: the floor carries knocked-over honey boxes without
// catching the walking player.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "support/harvest_fixture.h"
#include "support/touch_script_builder.h"

namespace {
using testing_support::TouchScriptBuilder;

// The farm after its first frame.
class Farm : public testing_support::HarvestFixture {
 public:
  Farm() : HarvestFixture(app::SessionOptions{}) { Frames(1); }
  // Plays the whole script from the next frame on, and a second more.
  void Walk(const TouchScriptBuilder& script) {
    Play(script);
    Frames(60);
  }
  glm::vec3 PlayerAt() { return Find("Player").transform().Position(); }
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
    farm.Walk(Stroll());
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
  farm.Walk(walk);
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
