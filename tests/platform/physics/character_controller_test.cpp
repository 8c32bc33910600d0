// The character sweep through Bullet: free moves, sliding along walls without passing
// through, what blocks it and what it pushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/scene.h"
#include "platform/physics/character_controller.h"
#include "support/physics_fixture.h"

namespace {
using engine::CharacterController;

constexpr float kControllerFrame = 1.0f / 60.0f;
// Must match the radius the controller has when the scene sets none, since every expected stopping
// place is worked out from it.
constexpr float kRadius = 0.5f;

// A character of radius 0.5 at the origin, and a wall along x whose near face is at z = 3.
std::string WalkerAnd(const std::string& others) {
  // The wall's centre at 3.1 less half its depth of 0.2 puts the near face at 3.0. The extra
  // objects are pasted straight into the array after it, so the text must be empty or begin with a
  // comma.
  return R"({"objects": [{"name": "Walker", "components": [{"type": "CharacterController"}]},
    {"name": "Wall", "position": [0, 0, 3.1], "components": [{"type": "BoxCollider", "size": [40, 4, 0.2]}]})" +
         others + "]}";
}

// Load comes first in each test, because it finds the walker that Position and Walk use.
class CharacterTest : public ::testing::Test {
 protected:
  void Load(const std::string& scene) {
    ASSERT_TRUE(fixture.Load(scene));
    fixture.Step(1, kControllerFrame);
    walker = fixture.Find("Walker")->GetComponent<CharacterController>();
  }
  glm::vec3 Position() { return walker->transform().Position(); }
  // Moves by `step` in each of `frames` frames, as a walking player does in its update.
  void Walk(glm::vec3 step, int frames) {
    for (int i = 0; i < frames; ++i) {
      walker->Move(step);
      fixture.Step(1, kControllerFrame);
      // Checked after every frame, so a walker that dips into the wall and is pushed out again
      // later is still caught. The limit holds only for scenes with that wall.
      ASSERT_LE(Position().z, 3.0f - kRadius + 1e-3f) << "inside the wall after frame " << i + 1;
    }
  }
  testing_support::PhysicsFixture fixture;
  CharacterController* walker = nullptr;
};

TEST_F(CharacterTest, MovesFreelyByTheDeltaAndKeepsItsHeightWithoutGravity) {
  Load(WalkerAnd(""));
  // One move, then 30 frames without another: exact equality shows that nothing drifts or falls in
  // between.
  walker->Move({1.0f, 0.0f, -2.0f});
  fixture.Step(30, kControllerFrame);
  EXPECT_EQ(Position(), glm::vec3(1.0f, 0.0f, -2.0f));
}

TEST_F(CharacterTest, StopsAtAWallKeepingItsSkinAndNeverPassesThroughEvenInOneLongMove) {
  Load(WalkerAnd(""));
  // The end of this move lies far behind a wall only 0.2 deep, so testing the end position alone
  // would find nothing in the way.
  walker->Move({0.0f, 0.0f, 10.0f});
  EXPECT_NEAR(Position().z, 3.0f - kRadius - walker->skinWidth, 1e-3f);
  // Pressing on for 30 more frames must not wear the skin away bit by bit.
  Walk({0.0f, 0.0f, 0.1f}, 30);
  EXPECT_NEAR(Position().z, 3.0f - kRadius - walker->skinWidth, 1e-3f);
  EXPECT_EQ(Position().x, 0.0f);
}

TEST_F(CharacterTest, WalkingDiagonallyIntoAWallSlidesAlongIt) {
  Load(WalkerAnd(""));
  // 100 steps of 0.1 make 10 along x, and the wall reaches to x = 20, so the walker is beside it
  // throughout.
  Walk({0.1f, 0.0f, 0.1f}, 100);
  EXPECT_NEAR(Position().x, 10.0f, 1e-3f) << "the part along the wall is kept in full";
  EXPECT_NEAR(Position().z, 3.0f - kRadius - walker->skinWidth, 1e-2f);
  EXPECT_EQ(Position().y, 0.0f);
}

TEST_F(CharacterTest, SlidesIntoACornerAndStaysThere) {
  Load(WalkerAnd(
      R"(, {"name": "Side", "position": [2.1, 0, 0], "components": [{"type": "BoxCollider", "size": [0.2, 4, 40]}]})"));
  // The side wall's near face is at x = 2.0. Walking freely would end at 6 on both axes, so each
  // wall has to hold its own axis while the walker still slides along the other.
  Walk({0.1f, 0.0f, 0.1f}, 60);
  EXPECT_LE(Position().x, 2.0f - kRadius + 1e-3f);
  EXPECT_NEAR(Position().x, 2.0f - kRadius - walker->skinWidth, 1e-2f);
  EXPECT_NEAR(Position().z, 3.0f - kRadius - walker->skinWidth, 1e-2f);
}

TEST_F(CharacterTest, IsPushedOutOfAWallItFindsItselfIn) {
  Load(WalkerAnd(""));
  walker->transform().SetPosition({0.0f, 0.0f, 2.8f});  // 0.3 deep: the wall was put on it
  // No frame is stepped before the checks, so Move itself must both push the walker out along z
  // and keep the sideways 0.1.
  walker->Move({0.1f, 0.0f, 0.0f});
  EXPECT_LE(Position().z, 3.0f - kRadius + 1e-3f);
  EXPECT_NEAR(Position().x, 0.1f, 1e-3f);
}

// What stands in the way: only solid colliders that are not dynamic bodies, outside the
// character's own body.
struct BlockerCase {
  const char* name;
  const char* blocker;  // an object at z = 2, unless it is a child of the walker
  bool blocks;
};

class Blockers : public CharacterTest, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(Blockers, OnlySolidNonDynamicCollidersOutsideItsBodyBlock) {
  std::string scene = GetParam().blocker;
  // The prefix asks for a scene of its own, with the blocker nested under the walker and no wall;
  // substr(6) cuts off "child:".
  if (scene.rfind("child:", 0) == 0) {
    scene = R"({"objects": [{"name": "Walker", "components": [{"type": "CharacterController"}], "children": [)" +
            scene.substr(6) + "]}]}";
    Load(scene);
  } else {
    Load(WalkerAnd(", " + scene));
  }
  walker->Move({0.0f, 0.0f, 2.0f});
  // A free move ends at z = 2, short of where the wall would stop it, so only the blocker can keep
  // the walker below 1.5.
  EXPECT_EQ(Position().z < 1.5f, GetParam().blocks) << "z = " << Position().z;
}

INSTANTIATE_TEST_SUITE_P(
    InTheWay, Blockers,
    ::testing::Values(
        BlockerCase{"solid", R"({"name": "B", "position": [0, 0, 2], "components": [{"type": "BoxCollider"}]})", true},
        BlockerCase{
            "trigger",
            R"({"name": "B", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "isTrigger": true}]})",
            false},
        BlockerCase{"dynamic",
                    R"({"name": "B", "position": [0, 0, 2], "components": [{"type": "Rigidbody", "useGravity": false},
                      {"type": "BoxCollider"}]})",
                    false},
        BlockerCase{"kinematic",
                    R"({"name": "B", "position": [0, 0, 2], "components": [{"type": "Rigidbody", "isKinematic": true},
                      {"type": "BoxCollider"}]})",
                    true},
        BlockerCase{"its own child",
                    R"(child:{"name": "B", "position": [0, 0, 1], "components": [{"type": "BoxCollider"}]})", false}),
    [](const auto& param) {
      // GoogleTest allows no spaces in the name of a parameterised test, so "its own child"
      // becomes "its_own_child".
      std::string name = param.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(CharacterTest, WalkingIntoADynamicBoxKnocksItAside) {
  Load(WalkerAnd(R"(,
    {"name": "Ground", "position": [0, -1.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Box", "position": [0, -0.5, 1.5], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})"));
  fixture.Step(20, kControllerFrame);  // the box settles on the ground
  // Taken after the box has settled, so that only the walker's push counts. The walk covers at
  // most 1.5 along z and ends well before the wall.
  glm::vec3 before = fixture.Find("Box")->transform().Position();
  Walk({0.0f, 0.0f, 0.05f}, 30);
  glm::vec3 after = fixture.Find("Box")->transform().Position();
  EXPECT_GT(after.z - before.z, 0.3f) << "pushed ahead of the character";
}

}  // namespace
