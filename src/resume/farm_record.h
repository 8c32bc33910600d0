#pragma once
// The farm as the save keeps it: each plot's cells and flowers with the lists its books
// keep them in, the comb's cells, the jars standing, the guide's step, and the coins of
// jars that were in the air. A plain record, turned into a compact versioned string of
// bytes and back; the record and its string are reused from save to save, so saving
// allocates nothing once they have grown to the farm's size.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/result.h"

namespace game {

struct FlowerRecord {
  enum Flag : uint8_t { Grown = 1, Dry = 2, Withering = 4, Gone = 8 };
  uint8_t flags = 0;
  uint8_t kind = 0;  // which of the farm's flower templates, by the order the cells name them
  glm::vec3 position{0.0f};
  float scale = 1.0f;  // the uniform scale it had shrunk to, while withering
  float deltaGrow = 0.0f;
};

struct PlotRecord {
  enum CellFlag : uint8_t { AllowedToPlant = 1, AllowedToWater = 2, Wet = 4 };
  enum List { NotGrown, Active, Collected, Withered, kLists };
  static constexpr uint16_t kNoFlower = 0xffff;

  int32_t planted = 0;
  std::vector<uint8_t> cellFlags;    // by cell, in the plot's order
  std::vector<uint16_t> cellFlower;  // by cell: the flower it planted last, or kNoFlower
  std::vector<FlowerRecord> flowers;
  std::array<std::vector<uint16_t>, kLists> lists;  // flowers by their index, in list order
};

struct JarRecord {
  uint8_t kind = 1;  // 1: the first honey's jar, 2: the second's
  glm::vec3 position{0.0f};
};

struct FarmRecord {
  static constexpr uint8_t kVersion = 1;
  static constexpr uint8_t kNoPlot = 0xff;

  int32_t guideStep = 0;
  uint8_t guidePlot = kNoPlot;  // the plot the guide follows, by its index
  int32_t coinsOwed = 0;        // jars that were in the air: paid on the next launch
  std::vector<PlotRecord> plots;
  std::vector<uint8_t> comb;  // by cell in the comb's grid: 0 free, k the honey of kind k
  std::vector<JarRecord> jars;
};

// Replaces `out` with the record's bytes, keeping its room.
void EncodeFarm(const FarmRecord& farm, std::string& out);
// The record, or why the bytes are not one this game can read (another version, cut short,
// an index out of range).
engine::Result<FarmRecord> DecodeFarm(std::string_view bytes);

}  // namespace game
