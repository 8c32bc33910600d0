// Tweens through the frame loop: values along their curves, completion callbacks and
// their order, chains that start tweens from callbacks, destroyed targets, loops, and
// moves under a parent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Durations below are whole numbers of these frames: 0.1 s is 6 frames, 0.2 s is 12 and 0.5 s is
// 30, so a test can name the very frame in which a tween ends.
constexpr float kTweenFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  // The runner has to sit in the fixture's stages before the first step, or Frames would run the
  // loop without updating the tweens.
  void SetUp() override { fixture.stages().tweens = &runner; }

  // The returned reference belongs to an object in the scene and dangles once that object is
  // destroyed. Tests that look at a target after that hold a Ref instead.
  Transform& Object(const char* name, glm::vec3 position = glm::vec3(0.0f)) {
    GameObject* o = fixture.scene().CreateObject(name);
    o->transform().SetPosition(position);
    return o->transform();
  }
  void Frames(int n) { fixture.Step(n, kTweenFrame); }

  testing_support::SceneFixture fixture;
  // Declared after the fixture because it is built from the fixture's scene. Members are destroyed
  // in reverse order, so the runner also goes before the scene does.
  TweenRunner runner{fixture.scene()};
  std::vector<std::string> events;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenTest, MoveFollowsTheDefaultOutQuadCurveAndEndsExactlyOnTargetInItsLastFrame) {
  Transform& t = Object("Jar", {1, 0, 0});
  Tweens::Move(t, {1, 4, 0}, 0.2f).OnComplete([&] { events.push_back("done"); });
  Frames(6);  // half way: out-quadratic has covered three quarters
  ExpectNear(t.Position(), {1, 3, 0});
  Frames(5);
  EXPECT_TRUE(events.empty());
  Frames(1);  // twelve frames of 1/60 s are the whole 0.2 s
  // Compared exactly, not with a tolerance: the last update has to land on the target itself,
  // without a rounding error left over from the curve.
  EXPECT_EQ(t.Position(), glm::vec3(1, 4, 0));
  EXPECT_EQ(events, std::vector<std::string>{"done"});
  EXPECT_EQ(runner.ActiveCount(), 0u);
  // Frames past the end show that a finished tween does not call back a second time.
  Frames(3);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, EasesShapeTheValueAtHalfTime) {
  struct Case {
    Ease ease;
    float overshoot;
    float expected;  // fraction of the change at p = 0.5
  } cases[] = {{Ease::Linear, 0, 0.5f},
               {Ease::OutQuad, 0, 0.75f},
               {Ease::OutCirc, 0, 0.8660254f},
               {Ease::OutBack, 10.0f, 1.0f + 0.25f * (10.0f - 11.0f * 0.5f)}};
  // The scale goes from 1 to 3, a change of 2. OutQuad gives 1 + 2 * 0.75 = 2.5 at half time,
  // while OutBack with overshoot 10 has a fraction of 2.125 and so stands at 5.25, well past the
  // target.
  for (const Case& c : cases) {
    // A new object for each case, since the tween of the case before is only half done and runs on
    // during this one.
    Transform& t = Object("Probe");
    Tweens::Scale(t, 3.0f, 0.2f).SetEase(c.ease, c.overshoot);
    Frames(6);
    EXPECT_NEAR(t.LocalScale().y, 1.0f + 2.0f * c.expected, 1e-4f) << static_cast<int>(c.ease);
  }
}

TEST_F(TweenTest, CallbacksRunInStartOrderAndTweensTheyStartJoinTheNextUpdate) {
  Transform& a = Object("A");
  Transform& b = Object("B");
  Tweens::Move(a, {1, 0, 0}, 0.1f).OnComplete([&] {
    events.push_back("a");
    Tweens::Move(a, {2, 0, 0}, 0.1f).OnComplete([&] { events.push_back("a2"); });
  });
  // Ends in the same update as the first move on a, but was started after it, so its callback must
  // come second.
  Tweens::Move(b, {1, 0, 0}, 0.1f).OnComplete([&] { events.push_back("b"); });
  Frames(6);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(a.Position().x, 1.0f);  // the follow-up has not moved yet
  Frames(1);
  EXPECT_GT(a.Position().x, 1.0f);
  // With the frame above this makes six updates for the follow-up, its whole 0.1 s, counted from
  // the update after the one that started it.
  Frames(5);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "a2"}));
}

// The jar pickup: lift, then shrink, then pay and destroy, 0.45 s from the touch.
TEST_F(TweenTest, ChainedCallbacksLiftShrinkAndDestroyTheJar) {
  Transform& jar = Object("Jar", {0, 1, 0});
  // The callbacks copy this Ref and so reach the jar through a handle that can be tested. After
  // the destruction it reads as false, where the plain reference could no longer be used.
  Ref<Transform> ref(jar);
  Tweens::Move(jar, jar.Position() + glm::vec3(0, 1, 0), 0.2f).OnComplete([&, ref] {
    events.push_back("lifted");
    Tweens::Scale(*ref, 0.1f, 0.25f).OnComplete([&, ref] {
      events.push_back("paid");
      fixture.scene().Destroy(&ref->gameObject());
    });
  });
  Frames(26);
  EXPECT_EQ(events, std::vector<std::string>{"lifted"});
  // 14 of the shrink's 15 frames are done: out-quadratic has covered 1 - (1/15)^2 = 0.9956 of the
  // way, which leaves the scale near 0.104.
  EXPECT_NEAR(jar.LocalScale().x, 0.1f, 0.01f);
  Frames(1);  // 27 frames: 0.2 s, then 0.25 s from the next frame on
  EXPECT_EQ(events, (std::vector<std::string>{"lifted", "paid"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensQuietlyAndStopsTheChain) {
  Transform& jar = Object("Jar");
  Transform& other = Object("Other");
  Ref<Transform> ref(jar);
  Tweens::Move(jar, {0, 1, 0}, 0.2f).OnComplete([&, ref] {
    events.push_back("lifted");
    Tweens::Scale(*ref, 0.1f, 0.25f).OnComplete([&] { events.push_back("paid"); });
  });
  // Endless, so only the target's destruction can bring the active count to zero.
  Tweens::LocalRotate(jar, {0, 90, 0}, 0.5f).SetLoops(-1, LoopType::Incremental);
  Tweens::Move(other, {5, 0, 0}, 0.2f).OnComplete([&] { events.push_back("other"); });
  Frames(11);
  // Destroyed in the frame the lift would end: its tweens end at that update, before it is freed.
  fixture.scene().Destroy(&jar.gameObject());
  // 31 frames in all, more than the 27 that lift and shrink would need, so a chain that went on
  // would have added its events by now.
  Frames(20);
  EXPECT_EQ(events, std::vector<std::string>{"other"});
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATargetDestroyedByItsOwnCallbackEndsItsOtherTweens) {
  Transform& coin = Object("Coin");
  Tweens::LocalRotate(coin, {0, 120, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  Tweens::Move(coin, {3, 3, 3}, 0.1f).OnComplete([&] { fixture.scene().Destroy(&coin.gameObject()); });
  // The move ends and destroys the coin in frame 6. The seventh frame gives the runner one more
  // update to drop the endless rotation.
  Frames(7);
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

// Callbacks live inside the runner's records, which move when the pool grows: each must
// still run once, and what it captured must be let go of once, whether it ran or not.
TEST_F(TweenTest, CallbacksRunOnceAndReleaseTheirCapturesAsThePoolGrows) {
  // Each callback holds a copy, so the use count tells how many captures are still alive. The
  // value is raised only by the doomed object's callback and must stay 0.
  auto token = std::make_shared<int>(0);
  Transform& doomed = Object("Doomed");
  Tweens::Move(doomed, {1, 0, 0}, 0.1f).OnComplete([token] { ++*token; });
  std::vector<int> calls(300, 0);
  for (int i = 0; i < 300; ++i) {
    Tweens::Move(Object("Coin"), {1, 0, 0}, 0.1f).OnComplete([token, &calls, i] { ++calls[i]; });
  }
  // Destroyed before the first update, so this callback never runs, yet its capture must still be
  // released.
  fixture.scene().Destroy(&doomed.gameObject());
  Frames(10);
  EXPECT_EQ(calls, std::vector<int>(300, 1));
  EXPECT_EQ(*token, 0);
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(TweenTest, IncrementalRotationLoopsKeepAddingTheSameTurn) {
  Transform& coin = Object("Coin");
  // The first loop turns from 30 to 120, which is 90 degrees. Each later loop adds 90 again,
  // giving 210, 300, 390 (read as 30) and 120.
  coin.SetLocalEulerAngles({0, 30, 0});
  Tweens::LocalRotate(coin, {0, 120, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  for (float yaw : {120.0f, 210.0f, 300.0f, 30.0f, 120.0f}) {
    Frames(30);
    EXPECT_NEAR(math::ToEuler(coin.LocalRotation()).y, yaw, 0.01f);
  }
  Frames(15);  // half a loop on: linear, so 45 degrees further
  EXPECT_NEAR(math::ToEuler(coin.LocalRotation()).y, 165.0f, 0.01f);
  EXPECT_EQ(runner.ActiveCount(), 1u);
}

TEST_F(TweenTest, CountedLoopsEndAfterTheLastAndThenCallBack) {
  Transform& stepper = Object("Stepper");
  Transform& bouncer = Object("Bouncer");
  Tweens::Move(stepper, {1, 0, 0}, 0.1f).SetLoops(3, LoopType::Incremental).OnComplete([&] { events.push_back("s"); });
  Tweens::Move(bouncer, {1, 0, 0}, 0.1f).SetLoops(2).OnComplete([&] { events.push_back("b"); });
  Frames(9);
  EXPECT_NEAR(stepper.Position().x, 1.75f, 1e-4f);  // half way through the second loop, from 1 to 2
  EXPECT_NEAR(bouncer.Position().x, 0.75f, 1e-4f);  // half way through the second loop, from 0 again
  Frames(9);
  EXPECT_EQ(stepper.Position(), glm::vec3(3, 0, 0));
  EXPECT_EQ(bouncer.Position(), glm::vec3(1, 0, 0));
  // The bouncer's two loops end in frame 12 and the stepper's three in frame 18, so the order
  // follows the ends, not the starts.
  EXPECT_EQ(events, (std::vector<std::string>{"b", "s"}));
}

TEST_F(TweenTest, RotationTakesTheShorterWayRound) {
  Transform& t = Object("Turner");
  // From 0 to 270 the shorter way is 90 degrees backwards, so half time stands at -45, read as
  // 315.
  Tweens::LocalRotate(t, {0, 270, 0}, 0.2f).SetEase(Ease::Linear);
  Frames(6);
  EXPECT_NEAR(math::ToEuler(t.LocalRotation()).y, 315.0f, 0.01f);  // -45, not 135
  Frames(6);
  EXPECT_NEAR(math::ToEuler(t.LocalRotation()).y, 270.0f, 0.01f);
}

// The release hop of the tool: only world y is the tween's; x and z belong to the finger.
TEST_F(TweenTest, MoveYUnderATurnedScaledParentChangesOnlyWorldY) {
  Transform& parent = Object("Parent", {2, 1, -3});
  parent.SetLocalEulerAngles({30, 45, 10});
  parent.SetLocalScale({2, 2, 2});
  Transform& tool = Object("Tool");
  tool.SetParent(&parent, false);
  tool.SetLocalPosition({0.5f, 0.25f, 1});
  const float startY = tool.Position().y;
  Tweens::MoveY(tool, startY + 1.5f, 0.1f);
  for (int frame = 1; frame <= 6; ++frame) {
    glm::vec3 p = tool.Position();
    tool.SetPosition({p.x + 0.1f, p.y, p.z - 0.2f});  // the finger moves the tool meanwhile
    // Read back after the finger's move, so the checks compare the tween's effect alone. Under a
    // turned parent, a tween that changed only local y would shift world x and z too.
    const glm::vec3 moved = tool.Position();
    Frames(1);
    EXPECT_NEAR(tool.Position().x, moved.x, 1e-4f);
    EXPECT_NEAR(tool.Position().z, moved.z, 1e-4f);
  }
  EXPECT_NEAR(tool.Position().y, startY + 1.5f, 1e-4f);
}

TEST_F(TweenTest, MoveReachesItsWorldTargetUnderAParent) {
  Transform& parent = Object("Parent", {2, 1, -3});
  parent.SetLocalEulerAngles({0, 90, 0});
  Transform& child = Object("Child");
  child.SetParent(&parent, false);
  // The target is a world position. Taken as a local one, the parent's height of 1 would put the
  // child at y = 6.
  Tweens::Move(child, {5, 5, 5}, 0.1f);
  Frames(6);
  ExpectNear(child.Position(), {5, 5, 5});
}

TEST_F(TweenTest, ScaleXLeavesTheOtherAxesAndOvershootsWithTheBackCurve) {
  Transform& blade = Object("Blade");
  blade.SetLocalScale({1, 2, 3});
  Tweens::ScaleX(blade, 1.2f, 0.3f).SetEase(Ease::OutBack, 10.0f);
  float widest = 0.0f;
  for (int i = 0; i < 300; ++i) {
    // Steps of a millisecond, 300 for the whole 0.3 s, come close enough to the curve's peak to
    // measure it.
    fixture.Step(1, 0.001f);
    widest = std::max(widest, blade.LocalScale().x);
    EXPECT_EQ(blade.LocalScale().y, 2.0f);
    EXPECT_EQ(blade.LocalScale().z, 3.0f);
  }
  // With overshoot 10 the curve peaks at about 2.224 of the change, near p = 0.39. The change is
  // 0.2, so the widest is 1 + 0.2 * 2.224 = 1.445.
  EXPECT_NEAR(widest, 1.445f, 0.001f);
  EXPECT_EQ(blade.LocalScale().x, 1.2f);
}

TEST_F(TweenTest, FadeChangesOnlyTheRenderersOwnMaterialsAlpha) {
  Transform& plane = Object("Plane");
  auto* renderer = plane.gameObject().AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>(Color(0.2f, 0.4f, 0.6f, 0.8f));
  renderer->SetSharedMaterial(shared);
  Tweens::Fade(*renderer, 0.0f, 0.5f);
  // Half of the 0.5 s: out-quadratic has covered three quarters, leaving a quarter of the alpha,
  // 0.8 * 0.25 = 0.2.
  Frames(15);
  const Color own = renderer->material()->color();
  EXPECT_NEAR(own.w, 0.8f * 0.25f, 1e-4f);
  EXPECT_EQ(glm::vec3(own), glm::vec3(0.2f, 0.4f, 0.6f));
  // The shared material must keep its alpha, or a fade would show on every renderer that uses it.
  EXPECT_EQ(shared->color().w, 0.8f);
  Frames(15);
  EXPECT_EQ(renderer->material()->color().w, 0.0f);
}

TEST_F(TweenTest, AFailingCallbackIsReportedAndTheOthersGoOn) {
  Transform& a = Object("A");
  Transform& b = Object("B");
  Tweens::Move(a, {1, 0, 0}, 0.1f).OnComplete([] {
    throw NullReferenceError("a Transform reference points at nothing");
  });
  // Started after the failing one and ending in the same update, so its event appears only if the
  // runner catches the exception and carries on.
  Tweens::Move(b, {1, 0, 0}, 0.1f).OnComplete([&] { events.push_back("b"); });
  testing::internal::CaptureStderr();
  Frames(6);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("points at nothing"), std::string::npos);
  EXPECT_EQ(events, std::vector<std::string>{"b"});
}

}  // namespace
