/*
 * Maps layer names to indexes through one fixed table, filled from slot 1 up as new names are
 * registered.
 */
#include "platform/core/layers.h"

#include <array>

namespace engine::Layers {
namespace {
std::array<std::string, kMaxLayers>& Table() {
  static std::array<std::string, kMaxLayers> table{"Default"};
  return table;
}
}  // namespace

int FromName(std::string_view name) {
  const auto& table = Table();
  for (int i = 0; i < kMaxLayers; ++i) {
    // An empty slot is a free one, so an empty name is unknown instead of matching the first gap.
    if (!table[static_cast<size_t>(i)].empty() && table[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

int Register(std::string_view name) {
  if (int existing = FromName(name); existing >= 0) return existing;
  auto& table = Table();
  for (int i = 1; i < kMaxLayers; ++i) {
    if (table[static_cast<size_t>(i)].empty()) {
      table[static_cast<size_t>(i)] = std::string(name);
      return i;
    }
  }
  return -1;
}

const std::string& ToName(int layer) {
  // Static, because the caller gets a reference that must outlive the call.
  static const std::string none;
  if (layer < 0 || layer >= kMaxLayers) return none;
  return Table()[static_cast<size_t>(layer)];
}

}  // namespace engine::Layers
