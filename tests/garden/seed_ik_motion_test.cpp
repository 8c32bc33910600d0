// The sowing hand target's round.
#include "garden/seed_ik_motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/farm_fixture.h"

namespace {

TEST(SeedIKmotion, CirclesItsStartingPlaceAcrossAndDownForward) {
  testing_support::FarmFixture f;
  // Body sits at x = 5 so that local and world positions differ: a target moved in world space
  // would fail.
  ASSERT_TRUE(f.Load(R"({"objects": [{"name": "Body", "position": [5, 0, 0], "children": [
      {"name": "Target", "position": [1, 2, 3], "components": [{"type": "SeedIKmotion", "Speed": 3, "Radius": 0.5}]}]}]})"));
  engine::Transform& target = f.Find("Body/Target")->transform();
  for (int frame = 1; frame <= 40; ++frame) {
    f.Step(1, 1.0f / 60.0f);
    // Speed is radians per second: 0.05 a frame, 2 by frame 40, past the cosine's change of sign.
    const float a = 3.0f * frame / 60.0f;
    // The starting place is the centre, never on the path.
    const glm::vec3 expected = glm::vec3(1, 2, 3) + 0.5f * glm::vec3(std::sin(a), -std::cos(a), std::cos(a));
    ASSERT_NEAR(glm::distance(target.LocalPosition(), expected), 0.0f, 1e-5f) << "frame " << frame;
  }
}

}  // namespace
