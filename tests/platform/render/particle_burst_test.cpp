// Particle bursts: Play throws the count out from the object, they fall and are gone after
// their lifetime, and they never draw from the game's own random numbers.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/math/random.h"
#include "platform/render/particle_burst.h"
#include "support/scene_fixture.h"

namespace {
using namespace engine;

TEST(ParticleBurst, PlayThrowsParticlesThatFallAndExpire) {
  testing_support::SceneFixture fixture;
  ASSERT_TRUE(fixture.Load(R"({"objects": [{"name": "Jar", "position": [2, 1, 3],
    "components": [{"type": "ParticleBurst", "count": 5, "lifetime": 0.5, "speed": 2, "gravity": 10}]}]})"));
  ParticleBurst& burst = *fixture.Find("Jar")->GetComponent<ParticleBurst>();
  EXPECT_FALSE(burst.IsPlaying());

  Random::Seed(4);
  float expected = Random::Range(0.0f, 1.0f);
  Random::Seed(4);
  burst.Play();
  EXPECT_EQ(Random::Range(0.0f, 1.0f), expected) << "the game's random sequence is untouched";

  ASSERT_EQ(burst.Particles().size(), 5u);
  for (const auto& p : burst.Particles()) EXPECT_EQ(p.position, glm::vec3(2, 1, 3));
  float firstVy = burst.Particles()[0].velocity.y;
  fixture.Step(6, 0.05f);
  EXPECT_NEAR(burst.Particles()[0].velocity.y, firstVy - 10 * 0.3f, 1e-4f);
  fixture.Step(5, 0.05f);
  EXPECT_FALSE(burst.IsPlaying());

  burst.Play();
  EXPECT_EQ(burst.Particles().size(), 5u) << "a burst can be played again";
}

}  // namespace
