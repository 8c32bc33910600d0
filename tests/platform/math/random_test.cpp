/*
 * Tests random values at two levels. The bits functions turn one 64-bit draw into a value, so they
 * can be handed the lowest and highest draw directly. The functions above them draw from one
 * shared generator, so the tests seed it first and then see the same numbers in every run; the
 * statistical bounds therefore cannot fail by chance. The exception is the test of the unseeded
 * start, which needs a process of its own.
 */
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/math/random_bits.h"

namespace engine::Random {
namespace {

constexpr uint64_t kLowest = 0;
constexpr uint64_t kHighest = ~uint64_t{0};
constexpr int kDraws = 20000;

TEST(RandomBitsTest, RangeEndsComeFromTheExtremeDraws) {
  EXPECT_EQ(bits::UnitClosed(kLowest), 0.0f);
  EXPECT_EQ(bits::UnitClosed(kHighest), 1.0f);
  EXPECT_EQ(bits::UnitSigned(kLowest), -1.0f);
  EXPECT_LT(bits::UnitSigned(kHighest), 1.0f);
  // Both ends exactly, even where a + (b - a) rounds off b as it does for these.
  EXPECT_EQ(bits::ClosedRange(kLowest, -7.5f, 0.3f), -7.5f);
  EXPECT_EQ(bits::ClosedRange(kHighest, -7.5f, 0.3f), 0.3f);
  EXPECT_EQ(bits::ClosedRange(kHighest, 0x1.0f78cp+1f, 0x1.6d1c92p+7f), 0x1.6d1c92p+7f);
  EXPECT_EQ(bits::ClosedRange(kHighest / 2, 4.0f, 4.0f), 4.0f);

  EXPECT_EQ(bits::HalfOpenRange(kLowest, 20, 25), 20);
  EXPECT_EQ(bits::HalfOpenRange(kHighest, 20, 25), 24);
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(bits::HalfOpenRange(kHighest, 5, 5), 5);
  EXPECT_EQ(bits::HalfOpenRange(kHighest, 5, 3), 5);
  EXPECT_EQ(bits::HalfOpenRange(kLowest, INT_MIN, INT_MAX), INT_MIN);
  // The width of this range, 2^32 - 1, does not fit in an int.
  EXPECT_EQ(bits::HalfOpenRange(kHighest, INT_MIN, INT_MAX), INT_MAX - 1);
  EXPECT_EQ(bits::HalfOpenRange(kHighest / 2 + 1, -10, 10), 0);  // the middle draw, the middle value
}

TEST(RandomTest, IntegerRangeIsHalfOpenAndEven) {
  Seed(1);
  std::array<int, 5> counts{};
  for (int i = 0; i < kDraws; ++i) {
    int value = Range(20, 25);
    ASSERT_GE(value, 20);
    ASSERT_LT(value, 25);
    ++counts[value - 20];
  }
  // 4000 are expected in each bucket, give or take 800.
  for (int count : counts) EXPECT_NEAR(count, kDraws / 5, kDraws / 25);
  EXPECT_EQ(Range(7, 7), 7);
  EXPECT_EQ(Range(7, -2), 7);
}

TEST(RandomTest, FloatRangeStaysInsideAndSpreadsEvenly) {
  Seed(2);
  double sum = 0;
  int lowerHalf = 0;
  for (int i = 0; i < kDraws; ++i) {
    float value = Range(-2.0f, 6.0f);
    ASSERT_GE(value, -2.0f);
    ASSERT_LE(value, 6.0f);
    sum += value;
    // 2 is the middle of -2 to 6, so about half of the draws should fall below it.
    lowerHalf += value < 2.0f;
  }
  EXPECT_NEAR(sum / kDraws, 2.0, 0.1);
  EXPECT_NEAR(lowerHalf, kDraws / 2, kDraws / 50);
}

// Mixes the kinds of draw in a fixed order, so that a change in how many draws one kind takes
// shifts what follows it.
std::vector<float> DrawMixed() {
  std::vector<float> values;
  for (int i = 0; i < 5; ++i) {
    values.push_back(Range(0.0f, 1.0f));
    values.push_back(static_cast<float>(Range(0, 1000)));
    glm::vec3 point = InsideUnitSphere();
    glm::quat rotation = Rotation();
    values.insert(values.end(), {point.x, point.y, point.z, rotation.x, rotation.y, rotation.z, rotation.w});
  }
  return values;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Seed(12345);
  std::vector<float> first = DrawMixed();
  Seed(12345);
  EXPECT_EQ(DrawMixed(), first);
  Seed(12346);
  EXPECT_NE(DrawMixed(), first);
}

TEST(RandomDeathTest, RunsRepeatWithoutSeed) {
  // Threadsafe style runs the check in a fresh process, where nothing has drawn yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The value leaves the process as its exit code, which is why it is kept below 256.
  EXPECT_EXIT(std::exit(Range(0, 256)), testing::ExitedWithCode(27), "");
}

TEST(RandomTest, SeedGivesTheSameNumbersOnEveryPlatform) {
  // Pinned bit for bit: compiler, C library and fused multiply-adds must not change them.
  Seed(7);
  // The checks below go on along the same sequence. An extra draw, or a different order of calls,
  // changes the numbers that follow.
  std::array<int, 6> drawn{};
  for (int& value : drawn) value = Range(0, 1000000);
  EXPECT_EQ(drawn, (std::array<int, 6>{754385, 949301, 117414, 891913, 141271, 55093}));
  EXPECT_EQ(Range(0.0f, 1.0f), 0x1.aa4074p-1f);
  EXPECT_EQ(InsideUnitSphere(), glm::vec3(0x1.05e204p-1f, 0x1.89fd3p-3f, -0x1.a4104p-3f));
  glm::quat q = Rotation();
  EXPECT_EQ(glm::vec4(q.x, q.y, q.z, q.w), glm::vec4(0x1.5423fp-1f, -0x1.23b8ccp-1f, 0x1.2eafb2p-2f, -0x1.88222p-2f));
}

TEST(RandomTest, InsideUnitSphereFillsTheBallEvenly) {
  Seed(3);
  int innerHalf = 0;
  glm::vec3 sum(0);
  for (int i = 0; i < kDraws; ++i) {
    glm::vec3 point = InsideUnitSphere();
    ASSERT_LE(glm::length(point), 1.0f);
    innerHalf += glm::length(point) < 0.5f;
    sum += point;
  }
  // A ball of half the radius holds an eighth of the volume.
  EXPECT_NEAR(innerHalf, kDraws / 8, kDraws / 100);
  EXPECT_LT(glm::length(sum / float(kDraws)), 0.02f);
}

TEST(RandomTest, RotationIsUnitAndUniform) {
  Seed(4);
  glm::vec3 forwardSum(0);
  glm::vec4 fourthPowers(0);
  for (int i = 0; i < kDraws; ++i) {
    glm::quat q = Rotation();
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-6f);
    // Uniform rotations send forward in all directions equally, so the sum nearly cancels.
    forwardSum += q * glm::vec3(0, 0, 1);
    glm::vec4 c(q.x, q.y, q.z, q.w);
    fourthPowers += c * c * c * c;
  }
  EXPECT_LT(glm::length(forwardSum / float(kDraws)), 0.02f);
  // On the uniform 4-sphere each component's fourth power averages 1/8; uniform Euler
  // angles or normalised cube points miss it.
  glm::vec4 mean = fourthPowers / float(kDraws);
  // For a unit vector in n dimensions the average is 3 / (n * (n + 2)), here 3 / 24.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(mean[i], 0.125f, 0.006f) << "component " << i;
}

}  // namespace
}  // namespace engine::Random
