// Frame routines: the first step runs inside the starting call, a one-frame wait resumes
// in the next frame's routine step, a t-second wait once t seconds of game time passed,
// and a routine ends with its owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

class Runner : public Component {
 public:
  std::vector<std::string> log;

  Routine Frames(int count) {
    for (int i = 0; i < count; ++i) {
      log.push_back("step " + std::to_string(i) + " @" + std::to_string(Time::frameCount()));
      co_await WaitFrame{};
    }
    log.push_back("done @" + std::to_string(Time::frameCount()));
  }

  Routine Seconds(float t) {
    log.push_back("wait @" + std::to_string(Time::frameCount()));
    co_await WaitSeconds{t};
    log.push_back("resumed @" + std::to_string(Time::frameCount()));
  }

  Routine Throws() {
    co_await WaitFrame{};
    Ref<GameObject> nothing;
    nothing->SetActive(false);
    log.push_back("unreachable");
  }
};

// Starts a routine from its first Update, as game components do.
class UpdateStarter : public Runner {
 public:
  void Update() override {
    if (Time::frameCount() == 1) StartRoutine(Frames(2));
  }
};

TEST(Routines, FirstStepRunsInsideTheStartingCallAndWaitFrameResumesNextFrame) {
  testing_support::SceneFixture fixture;
  Runner* r = fixture.scene().CreateObject("r")->AddComponent<UpdateStarter>();
  fixture.Step(4);
  EXPECT_EQ(r->log, (std::vector<std::string>{"step 0 @1", "step 1 @2", "done @3"}));
}

TEST(Routines, WaitSecondsResumesAtTheFirstFrameThatMuchGameTimeLater) {
  struct Case {
    float frameTime, wait;
    int resumeFrame;
  };
  // frame 1 is at time 0; 0.28 s at 60 fps is 16.8 frames, so frame 18 (time 0.2833).
  for (Case c : {Case{1.0f / 60, 0.28f, 18}, Case{1.0f / 60, 1.0f, 61}, Case{0.5f, 0.2f, 2}, Case{0.02f, 0.0f, 2}}) {
    testing_support::SceneFixture fixture;
    Runner* r = fixture.scene().CreateObject("r")->AddComponent<Runner>();
    fixture.Step(1, c.frameTime);
    r->StartRoutine(r->Seconds(c.wait));
    fixture.Step(100, c.frameTime);
    ASSERT_EQ(r->log.size(), 2u);
    EXPECT_EQ(r->log[1], "resumed @" + std::to_string(c.resumeFrame)) << c.frameTime << " " << c.wait;
  }
}

TEST(Routines, EndWithTheirOwnerAndSurviveAFailingStep) {
  testing_support::SceneFixture fixture;
  GameObject* owner = fixture.scene().CreateObject("owner");
  Runner* r = owner->AddComponent<Runner>();
  r->StartRoutine(r->Throws());
  fixture.Step(2);
  EXPECT_TRUE(r->log.empty());
  r->StartRoutine(r->Frames(100));
  EXPECT_EQ(fixture.scene().Routines().Count(), 1u);
  fixture.scene().Destroy(owner);
  fixture.Step(2);
  EXPECT_EQ(fixture.scene().Routines().Count(), 0u);
}

}  // namespace
