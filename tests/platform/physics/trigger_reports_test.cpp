// Trigger and collision reports through the real frame loop and Bullet: which pairs report,
// when, how often, and what happens to colliders switched off, hidden or destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "physics_log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "support/physics_fixture.h"

namespace {
using physics_test::PhysicsLog;
using Lines = std::vector<std::string>;

// Step(n, kOneStepFrame) therefore means n physics steps, which lets the tests count reports
// exactly. It is also the frame time expected inside every report in the StepsPerFrame test.
constexpr float kOneStepFrame = 0.02f;  // a frame of exactly one physics step

// Which side of a pair hears first depends on the order the colliders joined the world.
Lines Sorted(Lines lines) {
  // Sorting is alphabetical, so Mover's lines come before Volume's and the order in time is lost.
  // Expected lists compared with a sorted log must be written in that order too.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A static trigger volume at the origin and a small kinematic body far to its left.
constexpr const char* kVolumeAndMover = R"({"objects": [
  {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "PhysicsLog"}]},
  {"name": "Mover", "position": [-5, 0, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.5}, {"type": "PhysicsLog"}]}]})";

// Each test gets its own fixture and scene, but the log is static and outlives them. Tests place
// objects, step, then take the log, and each Take empties it for the next check.
class TriggerTest : public ::testing::Test {
 protected:
  // Lines left over from the previous test would otherwise be counted in this one.
  void SetUp() override { PhysicsLog::heard.clear(); }
  // A failed ASSERT here leaves only Load, not the test that called it. The scene text needs to
  // live only as long as this call.
  void Load(const char* scene = kVolumeAndMover) {
    ASSERT_TRUE(fixture.Load(scene));
    // One step with everything at its starting place, its reports thrown away, so that whatever a
    // test does next shows up as a change from a known state.
    fixture.Step(1, kOneStepFrame);
    PhysicsLog::Take();
  }
  // The result of Find is dereferenced unchecked, so the name must be that of an object still in
  // the scene.
  engine::GameObject& Object(const char* name) { return *fixture.Find(name); }
  // The new position has no effect on reports until the next Step measures the pairs again.
  void Place(const char* name, glm::vec3 p) { Object(name).transform().SetPosition(p); }
  testing_support::PhysicsFixture fixture;
};

// The lists are compared unsorted: the Volume is loaded first and is expected to be told first
// within each step.
TEST_F(TriggerTest, EnterOnceThenStayEveryStepThenExitOnLeavingOnBothObjects) {
  Load();
  Place("Mover", {0, 0, 0});
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), (Lines{"Volume enter Mover", "Mover enter Volume"}));
  fixture.Step(2, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(),
            (Lines{"Volume stay Mover", "Mover stay Volume", "Volume stay Mover", "Mover stay Volume"}));
  Place("Mover", {5, 0, 0});
  // Three steps but a single exit on each side: the two further steps show that it is not repeated
  // and that no stay follows it.
  fixture.Step(3, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), (Lines{"Volume exit Mover", "Mover exit Volume"}));
}

// Here the side that moves has no Rigidbody. The pair still reports because the Mover, which
// stands still, has one.
TEST_F(TriggerTest, AVolumeMovedByCodeMeetsTheBodyWhereItNowStands) {
  Load();
  Place("Volume", {-5, 0, 0});
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), (Lines{"Volume enter Mover", "Mover enter Volume"}));
}

TEST_F(TriggerTest, FieldsSetRightAfterAddingAColliderByCodeTakeEffect) {
  Load();
  engine::GameObject* late = fixture.scene().CreateObject("Late");
  auto* box = late->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  // Half of 12 is 6, so the box reaches to x = -6 and covers the Mover at -5, which a default box
  // at the origin would not. The shape must therefore follow fields written after AddComponent has
  // returned. The Volume overlaps Late as well, but neither has a body, so that pair stays silent.
  box->size = {12, 2, 2};
  late->AddComponent<PhysicsLog>();
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), (Lines{"Mover enter Late", "Late enter Mover"}));
}

// The accumulator: none, one or several steps a frame, the frame time capped at 1/3 s.
struct StepCase {
  // In seconds, as handed to the frame loop before any cap.
  float frameTime;
  // One entry for each frame run in a row; its length decides how many frames the test runs.
  std::vector<int> stepsPerFrame;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from TriggerTest.
class StepsPerFrame : public TriggerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepsPerFrame, EachStepReportsOnceWithTheStepTimeAndTheFrameTimeComesBack) {
  // Calls the fixture directly, because the Load above would run a frame of its own before the
  // first one counted here.
  ASSERT_TRUE(fixture.Load(kVolumeAndMover));
  Place("Mover", {0, 0, 0});
  const StepCase& c = GetParam();
  for (size_t frame = 0; frame < c.stepsPerFrame.size(); ++frame) {
    // The counter only ever serves as a difference, so the steps of one frame are counted whatever
    // it stood at before.
    uint64_t before = fixture.world().StepCount();
    fixture.Step(1, c.frameTime);
    int steps = static_cast<int>(fixture.world().StepCount() - before);
    EXPECT_EQ(steps, c.stepsPerFrame[frame]) << "frame " << frame + 1;
    size_t volumeReports = 0;
    for (const auto& h : PhysicsLog::heard) {
      // Handlers see the step's time, not the frame's: at 1/60 s a frame, a report still reads
      // 0.02.
      EXPECT_FLOAT_EQ(h.deltaTime, kOneStepFrame);
      // rfind with position 0 can match only at the start, so this adds 1 for a line heard by the
      // Volume and 0 for one in which it is merely the other side.
      volumeReports += h.line.rfind("Volume ", 0) == 0;
    }
    // The Mover stays inside throughout, so each step gives the Volume one line, an enter in the
    // first step and a stay in the later ones. A frame without a step must give none.
    EXPECT_EQ(volumeReports, static_cast<size_t>(steps)) << "frame " << frame + 1;
    PhysicsLog::heard.clear();
    // After the steps the frame's own time must be back, capped: the 1 s case reads 1/3 s here.
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), std::min(c.frameTime, engine::Time::kMaxFrameTime));
  }
}

// What a frame leaves over is carried into the next. At 1/60 s the first frame gathers 0.0167, too
// little for a step; the second reaches 0.0333, runs one and keeps 0.0133; the sixth uses up the
// rest, so the seventh runs none again. At 1/3 s, 16 steps take 0.32 and leave 0.0133, which gives
// the next frame 17. A frame of 1 s is capped to 1/3 s and so has the same counts.
INSTANTIATE_TEST_SUITE_P(Accumulator, StepsPerFrame,
                         ::testing::Values(StepCase{1.0f / 60.0f, {0, 1, 1, 1, 1, 1, 0, 1}},
                                           StepCase{1.0f / 30.0f, {1, 2, 2, 1, 2, 2}}, StepCase{0.02f, {1, 1, 1, 1}},
                                           StepCase{0.005f, {0, 0, 0, 1, 0}}, StepCase{1.0f / 3.0f, {16, 17, 17}},
                                           StepCase{1.0f, {16, 17, 17}}));

// A side that leaves by being switched off, deactivated or destroyed says nothing more,
// exit included; switched on again inside the volume it enters afresh.
enum class Leave { DisableCollider, DeactivateObject, Destroy };
// Names the object that leaves, so the same steps run once for the side with the body and once for
// the side without.
struct LeaveCase {
  const char* side;
  Leave how;
};

class LeavingSilently : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

// Two steps inside give an enter and a stay, which are thrown away; from there on the pair is
// known to be overlapping when one side goes.
TEST_P(LeavingSilently, NoExitNoStayAndAFreshEnterWhenBack) {
  Load();
  Place("Mover", {0, 0, 0});
  fixture.Step(2, kOneStepFrame);
  PhysicsLog::Take();
  engine::GameObject& side = Object(GetParam().side);
  // Asking for the base class finds the Mover's sphere as well as the Volume's box.
  auto* collider = side.GetComponent<engine::Collider>();
  switch (GetParam().how) {
    case Leave::DisableCollider: collider->SetEnabled(false); break;
    case Leave::DeactivateObject: side.SetActive(false); break;
    case Leave::Destroy: fixture.scene().Destroy(&side); break;
  }
  // An exit would be due in the first of these steps; the other two would show a late one or a
  // stay that goes on.
  fixture.Step(3, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), Lines{});
  // After Destroy neither side nor collider may be touched, so the part about coming back is left
  // out for it.
  if (GetParam().how == Leave::Destroy) return;
  // Both switches are set whichever one was turned off; the other call just repeats the state it
  // already has.
  collider->SetEnabled(true);
  side.SetActive(true);
  fixture.Step(2, kOneStepFrame);
  // Sorted, because a collider that left and came back may have a new place in the order. The
  // first step back gives the enters and the second the stays.
  EXPECT_EQ(Sorted(PhysicsLog::Take()),
            (Lines{"Mover enter Volume", "Mover stay Volume", "Volume enter Mover", "Volume stay Mover"}));
}

INSTANTIATE_TEST_SUITE_P(
    EitherSide, LeavingSilently,
    ::testing::Values(LeaveCase{"Mover", Leave::DisableCollider}, LeaveCase{"Mover", Leave::DeactivateObject},
                      LeaveCase{"Mover", Leave::Destroy}, LeaveCase{"Volume", Leave::DisableCollider},
                      LeaveCase{"Volume", Leave::DeactivateObject}, LeaveCase{"Volume", Leave::Destroy}));

// The Mover reaches both volumes in the same step. First switches the Mover's collider off inside
// its own report, which must silence the Mover's side of that pair and the whole pair with Second,
// though both overlapped when the step began. The two volumes overlap each other too, but have no
// body between them.
TEST_F(TriggerTest, AColliderHiddenByAnEarlierReportHearsNothingMoreInThatStep) {
  Load(R"({"objects": [
    {"name": "First", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "PhysicsLog"}]},
    {"name": "Second", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "PhysicsLog"}]},
    {"name": "Mover", "position": [-5, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
      {"type": "SphereCollider", "radius": 0.5}, {"type": "PhysicsLog"}]}]})");
  // The other collider handed to First is the Mover's. The log writes its line before it calls
  // onEnter, so First's own line is kept.
  Object("First").GetComponent<PhysicsLog>()->onEnter = [](engine::Collider& other) { other.SetEnabled(false); };
  Place("Mover", {0, 0, 0});
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), Lines{"First enter Mover"});
}

// The volume carries two logs; the first one acts inside its enter report.
struct HandlerCase {
  bool destroyOther;  // else it throws
  // The lines of the step in which the handler acts, in the order heard.
  Lines heard;
  // The lines of the step after it, which show whether the pair lives on.
  Lines nextStep;
};

class HandlerActs : public TriggerTest, public ::testing::WithParamInterface<HandlerCase> {};

// With a throw, the Volume's second log and the Mover still hear the enter, and everyone hears the
// stay a step later. With a destroy, one line is all: the second log is not told about an object
// that is gone, and nothing follows.
TEST_P(HandlerActs, AThrowingHandlerStopsOnlyItselfAndADestroyedSideHearsNoMore) {
  Load(R"({"objects": [
    {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "PhysicsLog"}, {"type": "PhysicsLog"}]},
    {"name": "Mover", "position": [-5, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
      {"type": "SphereCollider", "radius": 0.5}, {"type": "PhysicsLog"}]}]})");
  bool destroy = GetParam().destroyOther;
  // Only one of the Volume's two logs gets a handler, so of its two lines the second comes from a
  // log that does nothing but write.
  Object("Volume").GetComponent<PhysicsLog>()->onEnter = [this, destroy](engine::Collider& other) {
    if (destroy) return fixture.scene().Destroy(&other.gameObject());
    throw std::runtime_error("a broken handler");
  };
  Place("Mover", {0, 0, 0});
  // The exception must not get out of Step, or the test would end here as failed.
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), GetParam().heard);
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), GetParam().nextStep);
}

INSTANTIATE_TEST_SUITE_P(InsideAReport, HandlerActs,
                         ::testing::Values(HandlerCase{false,
                                                       {"Volume enter Mover", "Volume enter Mover",
                                                        "Mover enter Volume"},
                                                       {"Volume stay Mover", "Volume stay Mover", "Mover stay Volume"}},
                                           HandlerCase{true, {"Volume enter Mover"}, {}}));

// Two colliders without a body never meet; a child of a body counts as part of it and
// never meets its own body.
TEST_F(TriggerTest, OnlyPairsWithABodyReport) {
  // Volume, Overlapping and later Pushed share the origin without a Rigidbody or
  // CharacterController among them. The Walker is the only body, and the Tool counts as part of
  // it.
  Load(R"({"objects": [
    {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "PhysicsLog"}]},
    {"name": "Overlapping", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "PhysicsLog"}]},
    {"name": "Pushed", "position": [-5, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "PhysicsLog"}]},
    {"name": "Walker", "position": [0, 0, -5], "components": [{"type": "CharacterController"}, {"type": "PhysicsLog"}],
     "children": [{"name": "Tool", "position": [0, 0, 0.9],
                   "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "PhysicsLog"}]}]}]})");
  Place("Pushed", {0, 0, 0});  // moved by code, but without a body
  fixture.Step(2, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), Lines{});
  // The Tool sits 0.9 ahead of the Walker, at z = -1.4, and its unit box reaches -0.9, which is
  // 0.1 past the volume's face at -1.
  Place("Walker", {0, 0, -2.3f});  // only its child reaches the volume; it overlaps its own body too
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), (Lines{"Volume enter Tool", "Tool enter Volume"}));
}

TEST_F(TriggerTest, ADynamicBodyFallsOntoTheGroundAndReportsCollisionStayEveryStepWhileResting) {
  Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}, {"type": "PhysicsLog"}]},
    {"name": "Box", "position": [0, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "PhysicsLog"}]}]})");
  fixture.Step(100, kOneStepFrame);
  EXPECT_NEAR(Object("Box").transform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(Object("Box").transform().Position().x, 0.0f, 1e-3f);
  // Drops the lines written while landing, whose number depends on the fall; only the three
  // resting steps that follow are counted.
  PhysicsLog::Take();
  fixture.Step(3, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), (Lines{"Ground collision Box", "Box collision Ground", "Ground collision Box",
                                       "Box collision Ground", "Ground collision Box", "Box collision Ground"}));
}

// The sphere is a trigger 2.3 below the box's centre, so it passes through the ground that stops
// the box. At rest it is centred at y = -1.8, inside the Zone, which spans -2.5 to -1.5. The box
// itself never gets below 0, so any line from the Zone is the sphere's doing.
TEST_F(TriggerTest, AFurtherColliderOfAFallingBodyRidesDownWithIt) {
  Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Zone", "position": [0, -2, 0], "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "PhysicsLog"}]},
    {"name": "Box", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.3, "center": [0, -2.3, 0]}]}]})");
  // The sphere's lowest point is 2.6 below the box's centre and meets the Zone's top once the box
  // has sunk below 1.1. Half a second of falling from 3 is not enough for that.
  fixture.Step(25, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), Lines{}) << "still falling";
  fixture.Step(75, kOneStepFrame);
  Lines heard = PhysicsLog::Take();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "Zone enter Box") << "its sphere reaches below the ground once the box rests";
}

// The sphere's lowest point is 1.1 below the box's centre, while the box reaches down only 0.5. It
// therefore goes into the ground before the box lands, and at rest is centred at y = -0.3, inside
// it.
TEST_F(TriggerTest, AFurtherColliderOfAFallingBodyMeetsTheSolidItFallsInto) {
  Load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}, {"type": "PhysicsLog"}]},
    {"name": "Box", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.3, "center": [0, -0.8, 0]}]}]})");
  fixture.Step(100, kOneStepFrame);
  const Lines heard = PhysicsLog::Take();
  // The Ground hears the solid box as collision lines and the sphere as trigger lines, all naming
  // Box, so the enter is searched for and not expected at a fixed place.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "Ground enter Box"), heard.end());
  // Once at rest both kinds come in each step, with the trigger's line last.
  EXPECT_EQ(heard.back(), "Ground stay Box");
}

// A pair neither side of which moved is not measured again, but reports as before.
TEST_F(TriggerTest, ABodyStandingStillAgainstASolidReportsUntilItLeaves) {
  // Neither collider is a trigger, so the lines are collision ones, and only the Wall has a log.
  // The Mover is kinematic, so contact does not push it out and it stays where it is placed.
  Load(R"({"objects": [
    {"name": "Wall", "components": [{"type": "BoxCollider"}, {"type": "PhysicsLog"}]},
    {"name": "Mover", "position": [-5, 0, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.5}]}]})");
  // Half the wall's edge plus the sphere's radius is 1, so -0.99 overlaps by 0.01 and -1.01 leaves
  // a gap of 0.01.
  Place("Mover", {-0.99f, 0, 0});
  fixture.Step(3, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), (Lines{"Wall collision Mover", "Wall collision Mover", "Wall collision Mover"}));
  Place("Mover", {-1.01f, 0, 0});  // a hair away: its bounding box still meets the wall's
  fixture.Step(2, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), Lines{});
  Place("Mover", {-0.99f, 0, 0});
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take(), Lines{"Wall collision Mover"});
}

// Sizes scale with the object, centres shift the shape, rotations turn it.
struct ShapeCase {
  // A complete object, closing brace included, as the VOLUME macro builds it.
  const char* volume;  // the volume object's JSON, at the origin
  glm::vec3 moverAt;   // a sphere of radius 0.5
  bool overlaps;
};

class Shapes : public TriggerTest, public ::testing::WithParamInterface<ShapeCase> {};

// The Mover starts far off at (-9, 9, 9), so the step inside Load finds no overlap. Only the
// Volume has a log; after the placing, one line or none is the whole answer.
TEST_P(Shapes, OverlapFollowsSizeScaleCentreAndRotation) {
  std::string scene = std::string(R"({"objects": [)") + GetParam().volume + R"(,
    {"name": "Mover", "position": [-9, 9, 9], "components": [{"type": "Rigidbody", "isKinematic": true},
      {"type": "SphereCollider", "radius": 0.5}]}]})";
  Load(scene.c_str());
  Place("Mover", GetParam().moverAt);
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(!PhysicsLog::Take().empty(), GetParam().overlaps);
}

// Joins neighbouring string literals, so both arguments must be literals. The extra part goes
// before "components" and must end in a comma and a space, or be empty.
#define VOLUME(components, extra) \
  R"({"name": "Volume", )" extra R"("components": [)" components R"(, {"type": "PhysicsLog"}]})"
// The Mover's radius adds 0.5 to every reach. A box scaled by 4 reaches 2, so 2.3 is in and 2.7 is
// out. A sphere of radius 1 scaled [1, 2, 1] is hit at z = 2.3, so its radius follows the largest
// scale, not that of the axis. A capsule's height includes its caps: 4 reaches 2 along its length,
// but only 0.5 sideways. Direction 0 lays it along x. A quarter turn about y brings the long side
// of a box from x to z.
INSTANTIATE_TEST_SUITE_P(
    Volumes, Shapes,
    ::testing::Values(
        ShapeCase{VOLUME(R"({"type": "BoxCollider", "isTrigger": true})", R"("scale": 4, )"), {2.3f, 0, 0}, true},
        ShapeCase{VOLUME(R"({"type": "BoxCollider", "isTrigger": true})", R"("scale": 4, )"), {2.7f, 0, 0}, false},
        ShapeCase{VOLUME(R"({"type": "SphereCollider", "isTrigger": true, "radius": 1})", R"("scale": [1, 2, 1], )"),
                  {0, 0, 2.3f},
                  true},
        ShapeCase{VOLUME(R"({"type": "SphereCollider", "isTrigger": true, "radius": 1})", R"("scale": 2, )"),
                  {2.7f, 0, 0},
                  false},
        ShapeCase{VOLUME(R"({"type": "CapsuleCollider", "isTrigger": true, "radius": 0.5, "height": 4})", ""),
                  {0, 2.3f, 0},
                  true},
        ShapeCase{VOLUME(R"({"type": "CapsuleCollider", "isTrigger": true, "radius": 0.5, "height": 4})", ""),
                  {1.2f, 0, 0},
                  false},
        ShapeCase{
            VOLUME(R"({"type": "CapsuleCollider", "isTrigger": true, "radius": 0.5, "height": 4, "direction": 0})", ""),
            {2.3f, 0, 0},
            true},
        ShapeCase{
            VOLUME(R"({"type": "CapsuleCollider", "isTrigger": true, "radius": 0.5, "height": 4, "direction": 0})", ""),
            {0, 1.2f, 0},
            false},
        ShapeCase{VOLUME(R"({"type": "BoxCollider", "isTrigger": true, "center": [3, 0, 0]})", ""), {3, 0, 0}, true},
        ShapeCase{VOLUME(R"({"type": "BoxCollider", "isTrigger": true, "center": [3, 0, 0]})", ""), {0, 0, 0}, false},
        ShapeCase{
            VOLUME(R"({"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 1]})", R"("rotation": [0, 90, 0], )"),
            {0, 0, 2.3f},
            true},
        ShapeCase{
            VOLUME(R"({"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 1]})", R"("rotation": [0, 90, 0], )"),
            {2.3f, 0, 0},
            false}));
#undef VOLUME

// Bodies against volumes as the game pairs them, placed where a quick yes/no could part from
// Bullet's own contact test: Bullet rounds a box's edges by its margin (0.04) against a
// capsule, and a pair that only touches does not overlap.
struct BodyCase {
  const char* what;
  const char* body;    // components of the body, a kinematic Rigidbody added
  const char* volume;  // the volume object's JSON from its placement on, at the origin
  glm::vec3 bodyAt;
  bool overlaps;
};

class BodyShapes : public TriggerTest, public ::testing::WithParamInterface<BodyCase> {};

// Only the Volume has a log, so an overlap gives two lines in two steps, an enter and a stay, and
// no overlap gives none.
TEST_P(BodyShapes, OverlapIsBulletsAnswer) {
  const BodyCase& c = GetParam();
  std::string scene = std::string(R"({"objects": [{"name": "Volume", )") + c.volume + R"(,
    {"name": "Body", "position": [-9, 9, 9], "components": [{"type": "Rigidbody", "isKinematic": true}, )" +
                      c.body + "]}]}";
  Load(scene.c_str());
  Place("Body", c.bodyAt);
  fixture.Step(2, kOneStepFrame);
  EXPECT_EQ(PhysicsLog::Take().size(), c.overlaps ? 2u : 0u) << c.what;
}

constexpr const char* kCapsule = R"({"type": "CapsuleCollider", "radius": 0.5, "height": 2})";
constexpr const char* kLyingCapsule = R"({"type": "CapsuleCollider", "radius": 0.5, "height": 4, "direction": 0})";
constexpr const char* kUnitBox = R"({"type": "BoxCollider"})";
// Starts after the object's name, which the test itself writes. The extra part follows the same
// rule as in VOLUME: a literal that ends in a comma, or an empty one.
#define BOX_VOLUME(extra) \
  R"()" extra             \
  R"("components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "PhysicsLog"}]})"
// The box reaches 1 and the capsule's radius is 0.5. With its edges rounded, the box is one
// reaching 0.96 with 0.04 added all round, so a capsule overlaps within 0.54 of that inner box. At
// (1.35, 1.35) the sharp corner is 0.495 away, but the inner one 0.552, so it is clear; at 1.3 the
// inner one is 0.481 away. Turned by 45 degrees, the inner edge lies at 1.358 and the limit at
// 1.898, between the 1.85 and 1.9 tried here.
INSTANTIATE_TEST_SUITE_P(
    Volumes, BodyShapes,
    ::testing::Values(
        BodyCase{"capsule through the box", kCapsule, BOX_VOLUME(""), {0.3f, 0, 0}, true},
        BodyCase{"capsule's rim in the box", kCapsule, BOX_VOLUME(""), {1.4f, 0, 0}, true},
        BodyCase{"capsule clear of the box", kCapsule, BOX_VOLUME(""), {1.6f, 0, 0}, false},
        BodyCase{"capsule within the box's sharp corner, clear of the rounded one",
                 kCapsule,
                 BOX_VOLUME(""),
                 {1.35f, 0, 1.35f},
                 false},
        BodyCase{"capsule within the rounded corner", kCapsule, BOX_VOLUME(""), {1.3f, 0, 1.3f}, true},
        BodyCase{"capsule at a turned box's sharp edge only",
                 kCapsule,
                 BOX_VOLUME(R"("rotation": [0, 45, 0], )"),
                 {1.9f, 0, 0},
                 false},
        BodyCase{"capsule at a turned box's rounded edge",
                 kCapsule,
                 BOX_VOLUME(R"("rotation": [0, 45, 0], )"),
                 {1.85f, 0, 0},
                 true},
        BodyCase{
            "lying capsule through a thin slab",
            kLyingCapsule,
            R"("components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 0.05, 2]}, {"type": "PhysicsLog"}]})",
            {0, 0.2f, 0},
            true},
        BodyCase{"box face to face, touching", kUnitBox, BOX_VOLUME(""), {1.5f, 0, 0}, false},
        BodyCase{"box a hair into the face", kUnitBox, BOX_VOLUME(""), {1.49f, 0, 0}, true},
        BodyCase{
            "box into a turned box's edge", kUnitBox, BOX_VOLUME(R"("rotation": [0, 45, 0], )"), {1.88f, 0, 0}, true}));
#undef BOX_VOLUME

// A volume that grows and shrinks around a body that stands still: the body hears it come
// and go, although neither object's position changed.
TEST_F(TriggerTest, AVolumeGrowingOverAStillBodyEntersAndShrinkingAwayExits) {
  Load();
  Place("Mover", {1.8f, 0, 0});
  // The sphere reaches from 1.8 in to 1.3 and the volume out to 1, so nothing may be heard yet;
  // otherwise the enter below would prove nothing.
  fixture.Step(2, kOneStepFrame);
  ASSERT_EQ(PhysicsLog::Take(), Lines{});
  engine::Transform& volume = Object("Volume").transform();
  // The volume now reaches 1.5, past the sphere's near side at 1.3. Only the scale differs, so a
  // check for changed positions alone would miss it.
  volume.SetLocalScale(glm::vec3(1.5f));
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(Sorted(PhysicsLog::Take()), (Lines{"Mover enter Volume", "Volume enter Mover"}));
  // Back to a reach of 1, which leaves a gap of 0.3 and so an exit on both sides.
  volume.SetLocalScale(glm::vec3(1.0f));
  fixture.Step(1, kOneStepFrame);
  EXPECT_EQ(Sorted(PhysicsLog::Take()), (Lines{"Mover exit Volume", "Volume exit Mover"}));
}

}  // namespace
