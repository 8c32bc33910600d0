#pragma once
// A small bee yard for the bee tests: a hive whose spawn point is its first child, an
// upright comb laid out like the farm's (its cell template is one unit wide), and plots
// with flowers that the tests grow by hand. Bees come from RestoreBees.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bees/bee.h"
#include "bees/bee_hive.h"
#include "bees/honey_comb.h"
#include "garden/flower.h"
#include "garden/garden.h"
#include "support/farm_fixture.h"

namespace bees_test {

struct YardOptions {
  int rows = 3;
  int columns = 4;
  glm::vec3 hive{-6.0f, 0.0f, 0.0f};
  glm::vec3 spawnPoint{0.0f, 1.0f, 0.0f};   // relative to the hive
  glm::vec3 beeRotation{0.0f, 0.0f, 0.0f};  // Euler degrees of the bee template
  // Flower positions, one list per plot; plots are created in this order.
  std::vector<std::vector<glm::vec3>> plots{{{2, 0, 0}, {4, 0, 0}, {6, 0, 0}}};
};

// The bee template's collecting clip lasts this long.
inline constexpr float kCollectSeconds = 2.0f;
inline constexpr float kBeeSpeed = 4.0f;
// A frame time that sums exactly in binary, so timings can be counted in frames.
inline constexpr float kFrame = 1.0f / 64.0f;

class BeeYard {
 public:
  explicit BeeYard(const YardOptions& options = {});

  engine::Scene& scene() { return fixture_.scene(); }
  void Step(int frames = 1) { fixture_.Step(frames, kFrame); }

  game::BeeHive& hive() { return *hive_; }
  game::HoneyComb& comb() { return *comb_; }
  game::Garden& plot(int index) { return *plots_[index]; }
  game::Flower& flower(int plot, int index) { return *flowers_[plot][index]; }
  game::Bee& bee(int index) { return *hive_->ActiveBees[index]; }
  // Restores `count` bees and runs one frame, so their start steps have run.
  void AddBees(int count);
  // The honey units the comb has placed so far.
  int HoneyUnits();
  glm::vec3 HiveEntrance() const { return hive_->transform().Position() + glm::vec3(0, 2, 0); }

 private:
  testing_support::FarmFixture fixture_;
  game::BeeHive* hive_ = nullptr;
  game::HoneyComb* comb_ = nullptr;
  std::vector<game::Garden*> plots_;
  std::vector<std::vector<game::Flower*>> flowers_;
};

}  // namespace bees_test
