/*
 * Looks up the scene's Farm service; the static fallback keeps the returned reference valid.
 */
#include "common/farm.h"

namespace game {

const Farm& FarmOf(const Scene& scene) {
  static const Farm none;
  const Farm* farm = scene.Service<Farm>();
  return farm ? *farm : none;
}

const Farm& FarmOf(const Component& component) { return FarmOf(component.gameObject().scene()); }

}  // namespace game
