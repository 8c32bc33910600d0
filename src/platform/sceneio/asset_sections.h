#pragma once
#include "platform/private_header.h"
// Engine modules that own a kind of asset (materials, meshes, clips, controllers) register
// a reader for their section of the scene file. Platform-internal: game code never sees it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AssetStore;

// Reads one named asset into the store. `pointer` is the asset's JSON location; a reader
// reports a problem by throwing LoadError (load_error.h), helped by json_values.h.
using AssetReader = std::function<void(const std::string& name, const nlohmann::json& value, const std::string& pointer,
                                       AssetStore& store)>;

// Sections are read in the order they were registered.
bool RegisterAssetSection(const std::string& section, AssetReader reader);

struct AssetSection {
  std::string name;
  AssetReader reader;
};
const std::vector<AssetSection>& AssetSections();

}  // namespace engine
