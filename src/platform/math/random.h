#pragma once
// The game's one random source. Seedable (--seed) so that runs repeat.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::Random {

void Seed(uint64_t seed);
float Range(float minInclusive, float maxInclusive);  // closed range
int Range(int minInclusive, int maxExclusive);        // half-open; returns min when max <= min
glm::vec3 InsideUnitSphere();                         // uniform in the solid ball
glm::quat Rotation();                                 // uniform over all rotations

}  // namespace engine::Random
