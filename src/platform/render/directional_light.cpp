#include "platform/render/directional_light.h"

#include "platform/render/shown_list.h"

namespace engine {

BEEYARD_COMPONENT(DirectionalLight);

void DirectionalLight::OnEnable() { ShownOf<DirectionalLight>().Add(this); }

void DirectionalLight::OnDisable() { ShownOf<DirectionalLight>().Remove(this); }

DirectionalLight* DirectionalLight::In(const Scene& scene) {
  static std::vector<DirectionalLight*> lights;  // kept between calls: no allocation per frame
  ShownOf<DirectionalLight>().In(scene, lights);
  return lights.empty() ? nullptr : lights.front();
}

}  // namespace engine
