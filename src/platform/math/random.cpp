#include "platform/math/random.h"

#include <cmath>
#include <random>

#include "platform/math/random_bits.h"

namespace engine::Random {
namespace {

// Runs repeat even when nobody seeds.
constexpr uint64_t kDefaultSeed = 0x5eedbee5ULL;

// mt19937_64's output is fixed by the standard; the distributions of <random> are not, so
// draws are turned into numbers by the functions in random_bits.h.
std::mt19937_64& Generator() {
  static std::mt19937_64 generator(kDefaultSeed);
  return generator;
}

uint64_t Draw() { return Generator()(); }

// floor(draw * count / 2^64) for count <= 2^32: the high word of the product, without
// 128-bit types.
uint64_t ScaleDraw(uint64_t draw, uint64_t count) {
  uint64_t high = (draw >> 32) * count + (((draw & 0xffffffffULL) * count) >> 32);
  return high >> 32;
}

double SignedDouble() { return bits::UnitSigned(Draw()); }

}  // namespace

namespace bits {

float UnitClosed(uint64_t draw) {
  constexpr uint64_t kSteps = uint64_t{1} << 24;
  return static_cast<float>(ScaleDraw(draw, kSteps + 1)) * 0x1p-24f;
}

float UnitSigned(uint64_t draw) { return static_cast<float>(draw >> 40) * 0x1p-23f - 1.0f; }

float ClosedRange(uint64_t draw, float minInclusive, float maxInclusive) {
  // Both products are exact in double, so the blend is rounded once, lands on either end
  // exactly and never steps past them.
  double u = UnitClosed(draw);
  return static_cast<float>(double{minInclusive} * (1 - u) + double{maxInclusive} * u);
}

int HalfOpenRange(uint64_t draw, int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t count = static_cast<uint64_t>(int64_t{maxExclusive} - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(ScaleDraw(draw, count)));
}

}  // namespace bits

void Seed(uint64_t seed) { Generator().seed(seed); }

float Range(float minInclusive, float maxInclusive) { return bits::ClosedRange(Draw(), minInclusive, maxInclusive); }

int Range(int minInclusive, int maxExclusive) { return bits::HalfOpenRange(Draw(), minInclusive, maxExclusive); }

glm::vec3 InsideUnitSphere() {
  // Points of the cube kept only inside the ball are uniform in it. Braces make the draws
  // go left to right (with parentheses each compiler picks its own order); the squares
  // of 2^-23 steps add up exactly in double.
  for (;;) {
    glm::dvec3 point{SignedDouble(), SignedDouble(), SignedDouble()};
    if (glm::dot(point, point) <= 1) return glm::vec3(point);
  }
}

glm::quat Rotation() {
  // Marsaglia's point on the 4-sphere from two points in the unit disc: uniform over all
  // rotations, and free of sin/cos, whose last bits differ between C libraries.
  glm::dvec2 first, second;
  double firstSq, secondSq;
  do {
    first = {SignedDouble(), SignedDouble()};
    firstSq = glm::dot(first, first);
  } while (firstSq >= 1);
  do {
    second = {SignedDouble(), SignedDouble()};
    secondSq = glm::dot(second, second);
  } while (secondSq >= 1 || secondSq == 0);
  second *= std::sqrt((1 - firstSq) / secondSq);
  return glm::quat(glm::dquat(first.x, first.y, second.x, second.y));
}

}  // namespace engine::Random
