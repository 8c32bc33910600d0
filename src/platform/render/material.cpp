#include "platform/render/material.h"

#include "platform/math/math.h"

namespace engine {

std::shared_ptr<Material> Material::Copy(const Material& source) { return std::make_shared<Material>(source); }

void Material::LerpColorToward(Color target, float t) { color_ = math::Lerp(color_, target, t); }

}  // namespace engine
