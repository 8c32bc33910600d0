// Dynamic bodies at rest go to sleep in Bullet (after two seconds still): a sleeping body
// must go on reporting as if awake, and wake whenever something acts on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_log.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "support/physics_fixture.h"

namespace {
using physics_test::PhysicsLog;
using Lines = std::vector<std::string>;

constexpr float kOneStep = 0.02f;
constexpr int kLongAtRest = 250;  // five seconds: long past the two a body takes to fall asleep

// A box resting on the ground inside a trigger volume, with a shelf off to one side.
constexpr const char* kBoxAtRest = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
  {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}, {"type": "PhysicsLog"}]},
  {"name": "Shelf", "position": [6, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
  {"name": "Pusher", "position": [-6, 0.5, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
  {"name": "Box", "position": [0, 0.6, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "PhysicsLog"}]}]})";

class SleepingBodies : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysicsLog::heard.clear();
    ASSERT_TRUE(fixture.Load(kBoxAtRest));
    fixture.Step(kLongAtRest, kOneStep);
    PhysicsLog::Take();
  }
  engine::Transform& At(const char* name) { return fixture.Find(name)->transform(); }
  glm::vec3 Box() { return At("Box").Position(); }
  testing_support::PhysicsFixture fixture;
};

TEST_F(SleepingBodies, ABodyAtRestGoesOnReportingEveryStepAndStaysPut) {
  const glm::vec3 rested = Box();
  EXPECT_NEAR(rested.y, 0.5f, 0.03f);
  fixture.Step(2, kOneStep);
  EXPECT_EQ(PhysicsLog::Take(), (Lines{"Box collision Ground", "Zone stay Box", "Box stay Zone", "Box collision Ground",
                                       "Zone stay Box", "Box stay Zone"}));
  EXPECT_EQ(Box(), rested);
}

TEST_F(SleepingBodies, WakesAndFallsWhenWhatHeldItUpGoes) {
  fixture.Find("Ground")->GetComponent<engine::Collider>()->SetEnabled(false);
  fixture.Step(50, kOneStep);
  EXPECT_LT(Box().y, -2.0f);
  const Lines heard = PhysicsLog::Take();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "Zone exit Box"), heard.end()) << "it fell out of the volume";
}

TEST_F(SleepingBodies, WakesWhenCodeMovesItAndFallsFromThere) {
  At("Box").SetPosition({0, 1.5f, 0});
  fixture.Step(1, kOneStep);
  EXPECT_LT(Box().y, 1.5f);
  fixture.Step(kLongAtRest, kOneStep);
  EXPECT_NEAR(Box().y, 0.5f, 0.03f);
}

TEST_F(SleepingBodies, WakesWhenASolidIsPutUnderItOrMovedAway) {
  At("Shelf").SetPosition({0, 0.1f, 0});  // a solid without a body comes up into it
  fixture.Step(kLongAtRest, kOneStep);
  EXPECT_GT(Box().y, 0.9f) << "pushed out, onto the shelf";
  At("Shelf").SetPosition({6, 0.5f, 0});
  fixture.Step(kLongAtRest, kOneStep);
  EXPECT_NEAR(Box().y, 0.5f, 0.03f) << "back on the ground";
}

TEST_F(SleepingBodies, AKinematicBodyThatRunsIntoItPushesItAside) {
  for (int i = 0; i < 100; ++i) {
    At("Pusher").SetPosition({-6.0f + 0.06f * static_cast<float>(i + 1), 0.5f, 0});
    fixture.Step(1, kOneStep);
  }
  EXPECT_GT(Box().x, 0.3f);
}

}  // namespace
