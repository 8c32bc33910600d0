/*
 * Holds the section readers in a list created on first use, so static initialisers in other files
 * can register in whatever order they run.
 */
#include "platform/sceneio/asset_sections.h"

namespace engine {
namespace {
std::vector<AssetSection>& Sections() {
  static std::vector<AssetSection>* sections = new std::vector<AssetSection>;  // filled by static initialisers
  return *sections;
}
}  // namespace

bool RegisterAssetSection(const std::string& section, AssetReader reader) {
  Sections().push_back({section, std::move(reader)});
  return true;
}

const std::vector<AssetSection>& AssetSections() { return Sections(); }

}  // namespace engine
