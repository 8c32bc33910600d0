// The arm solver: a straight arm of unit bones along +x reaching for targets near, far and
// on its own shoulder, with chains of different lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/anim/limb_ik.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

// Spine -> Shoulder -> Elbow -> Wrist(hand), each one unit further along +x.
struct Arm {
  explicit Arm(Scene& scene) {
    spine = &scene.CreateObject("Spine")->transform();
    shoulder = &scene.CreateObject("Shoulder", spine)->transform();
    elbow = &scene.CreateObject("Elbow", shoulder)->transform();
    hand = &scene.CreateObject("Hand", elbow)->transform();
    for (Transform* t : {shoulder, elbow, hand}) t->SetLocalPosition({1, 0, 0});
    goal = &scene.CreateObject("Goal")->transform();
    ik = hand->gameObject().AddComponent<LimbIK>();
    ik->target = Ref<Transform>(goal);
    ik->chainLength = 2;
  }

  Transform *spine, *shoulder, *elbow, *hand, *goal;
  LimbIK* ik;
};

struct WithFixture {
  testing_support::SceneFixture fixture;
};

class LimbIKTest : public ::testing::Test, protected WithFixture, public Arm {
 protected:
  LimbIKTest() : Arm(fixture.scene()) {}

  // A NaN or an infinity in any one part spoils the whole rotation, so all four are checked.
  static bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
  }
  static glm::quat Identity() { return glm::identity<glm::quat>(); }
};

TEST_F(LimbIKTest, HandReachesATargetWithinReach) {
  // These lie about 1.56, 1.12 and 1.12 from the shoulder, inside the reach of 2. The arm is not
  // reset in between, so each solve follows on from the one before.
  for (glm::vec3 target : {glm::vec3(2, 1.2f, 0), glm::vec3(1.5f, 0, 1), glm::vec3(1, -1, 0.5f)}) {
    goal->SetPosition(target);
    fixture.Step(3);
    EXPECT_LT(glm::distance(hand->Position(), target), 0.01f) << target.x << "," << target.y << "," << target.z;
    EXPECT_EQ(spine->LocalRotation(), Identity());
  }
}

TEST_F(LimbIKTest, UnreachableTargetStretchesTheArmTowardIt) {
  // About 6.4 from the shoulder, so the arm can only point at it, within 2 degrees, at its full
  // length of 2.
  const glm::vec3 target(5, 5, 0);
  goal->SetPosition(target);
  fixture.Step(3);
  const glm::vec3 root = shoulder->Position();
  const float cosine = glm::dot(glm::normalize(hand->Position() - root), glm::normalize(target - root));
  EXPECT_GT(cosine, std::cos(glm::radians(2.0f)));
  EXPECT_NEAR(glm::distance(hand->Position(), root), 2.0f, 0.01f);
}

TEST_F(LimbIKTest, TargetOnAJointOrOnTheHandLeavesNoBrokenRotations) {
  // A target on a joint leaves a direction of zero length, and normalizing that gives NaN. The
  // position is read afresh each round, because earlier rounds have moved the arm.
  for (Transform* at : {shoulder, elbow, hand}) {
    goal->SetPosition(at->Position());
    fixture.Step(2);
    for (Transform* bone : {shoulder, elbow, hand}) {
      EXPECT_TRUE(Finite(bone->Rotation())) << bone->gameObject().Name();
      EXPECT_TRUE(std::isfinite(bone->Position().x));
    }
  }
}

TEST_F(LimbIKTest, ChainLengthLimitsWhichBonesTurn) {
  ik->chainLength = 1;
  // The elbow is at (2, 0, 0) and the hand one unit from it, so a quarter turn of the elbow lands
  // exactly on the target.
  goal->SetPosition({2, 1, 0});  // reachable by the elbow alone
  fixture.Step();
  EXPECT_EQ(shoulder->LocalRotation(), Identity());
  EXPECT_LT(glm::distance(hand->Position(), goal->Position()), 0.01f);

  ik->chainLength = 2;  // the shoulder joins
  goal->SetPosition({1, 1.5f, 0.5f});
  fixture.Step(3);
  EXPECT_NE(shoulder->LocalRotation(), Identity());
  EXPECT_EQ(spine->LocalRotation(), Identity());  // above the chain
  EXPECT_LT(glm::distance(hand->Position(), goal->Position()), 0.01f);
}

TEST_F(LimbIKTest, ReleasedBonesGetTheirOwnPoseBack) {
  // A rotation other than identity, so that giving back the bone's own pose can be told from
  // merely resetting it.
  elbow->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
  const glm::quat elbowOwn = elbow->LocalRotation();
  goal->SetPosition({1, 1.5f, 0});
  fixture.Step(2);
  ASSERT_NE(elbow->LocalRotation(), elbowOwn);
  ASSERT_NE(shoulder->LocalRotation(), Identity());

  ik->chainLength = 1;  // the shoulder leaves the chain
  fixture.Step();
  // The bone that left the chain is restored in the same step in which the shorter chain is
  // solved.
  EXPECT_EQ(shoulder->LocalRotation(), Identity());

  ik->SetEnabled(false);
  // Checked before any frame runs: switching the solver off must restore the pose at once.
  EXPECT_EQ(elbow->LocalRotation(), elbowOwn);
  fixture.Step();
  EXPECT_EQ(elbow->LocalRotation(), elbowOwn);
}

TEST_F(LimbIKTest, NamedHandIsTheEndEffectorAndNoTargetMeansNoSolve) {
  LimbIK* onShoulder = shoulder->gameObject().AddComponent<LimbIK>();
  // Both solvers would turn the same elbow and shoulder, so the one on the hand is switched off
  // first.
  ik->SetEnabled(false);
  // The component sits on the shoulder, so the chain must be counted up from the named hand and
  // not from the component's own object.
  onShoulder->hand = Ref<Transform>(hand);
  onShoulder->chainLength = 2;
  fixture.Step();
  EXPECT_EQ(elbow->LocalRotation(), Identity());  // no target yet
  onShoulder->target = Ref<Transform>(goal);
  goal->SetPosition({1.5f, 1.5f, 0});
  fixture.Step(3);
  EXPECT_LT(glm::distance(hand->Position(), goal->Position()), 0.01f);
}

// As the animation does each frame before the solver runs: the arm put back in one pose.
void Pose(Transform& shoulder, Transform& elbow) {
  shoulder.SetLocalRotation(glm::angleAxis(0.2f, glm::vec3(0, 1, 0)));
  elbow.SetLocalRotation(glm::angleAxis(-0.4f, glm::vec3(0, 0, 1)));
}

// A frame that starts the solver where the last one did takes the same result, to the bit;
// whatever else changed in between (where the arm hangs from, a bone's own pose, the hand's
// offset, the goal) is solved afresh and reached.
TEST_F(LimbIKTest, SolvesAgainWhateverTheSolverReadsChanged) {
  const glm::vec3 target(1.2f, 1.3f, 0.4f);
  const struct {
    const char* change;
    void (*apply)(Arm&);
  } cases[] = {
      {"nothing", [](Arm&) {}},
      {"the spine moved",
       [](Arm& t) {
         t.spine->SetLocalPosition({0, 0.3f, 0.2f});
       }},
      {"the spine turned", [](Arm& t) { t.spine->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
      {"the spine grew", [](Arm& t) { t.spine->SetLocalScale(glm::vec3(1.1f)); }},
      {"the elbow posed otherwise",
       [](Arm& t) { t.elbow->SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 0, 1))); }},
      {"the hand's offset",
       [](Arm& t) {
         t.hand->SetLocalPosition({0.8f, 0.1f, 0});
       }},
      {"the goal",
       [](Arm& t) {
         t.goal->SetPosition({1.0f, 1.2f, 0.8f});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Arm twin(fixture.scene());  // the same arm, solved once from the changed start
    twin.ik->SetEnabled(false);
    for (Arm* rig : {static_cast<Arm*>(this), &twin}) {
      rig->spine->SetLocalPosition({0, 0, 0});
      rig->spine->SetLocalRotation(Identity());
      rig->spine->SetLocalScale(glm::vec3(1.0f));
      rig->hand->SetLocalPosition({1, 0, 0});
      rig->goal->SetPosition(target);
      Pose(*rig->shoulder, *rig->elbow);
    }
    fixture.Step();
    Pose(*shoulder, *elbow);
    c.apply(*this);
    c.apply(twin);
    twin.ik->SetEnabled(true);
    fixture.Step();

    EXPECT_LT(glm::distance(hand->Position(), goal->Position()), 0.01f);
    for (auto [mine, theirs] : {std::pair{shoulder, twin.shoulder}, std::pair{elbow, twin.elbow}}) {
      const glm::quat a = mine->LocalRotation(), b = theirs->LocalRotation();
      EXPECT_TRUE(math::SameBits(a, b)) << mine->gameObject().Name();
    }
  }
}

}  // namespace
