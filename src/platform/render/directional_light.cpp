/*
 * Keeps the enabled lights in a shared list, from which In() picks the first one of the given
 * scene to act as its sun.
 */
#include "platform/render/directional_light.h"

#include "platform/render/shown_list.h"

namespace engine {

BEEYARD_COMPONENT(DirectionalLight);

void DirectionalLight::OnEnable() { ShownOf<DirectionalLight>().Add(this); }

void DirectionalLight::OnDisable() { ShownOf<DirectionalLight>().Remove(this); }

DirectionalLight* DirectionalLight::In(const Scene& scene) {
  return ShownOf<DirectionalLight>().First(scene, [](const DirectionalLight&) { return true; });
}

}  // namespace engine
