#pragma once
// Physics layers by name, like a project setting: layer 0 is "Default"; scene data adds
// the others by naming them. At most 32.
#include <string>
#include <string_view>

namespace engine::Layers {

inline constexpr int kMaxLayers = 32;

int FromName(std::string_view name);   // -1 when unknown
int Register(std::string_view name);   // its index; -1 when the table is full
const std::string& ToName(int layer);  // "" for a layer with no name

}  // namespace engine::Layers
