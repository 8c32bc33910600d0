#include "platform/render/material.h"

#include <memory>

#include "platform/core/block_pool.h"
#include "platform/math/math.h"

namespace engine {

// Copies come and go with colour fades and renderers' own materials: each is made in one
// recycled block (with its holders' count), so making a copy in play needs no allocation.
std::shared_ptr<Material> Material::Copy(const Material& source) {
  return std::allocate_shared<Material>(PooledAllocator<Material>(), source);
}

const std::string& Material::name() const {
  static const std::string unnamed;
  return name_ ? *name_ : unnamed;
}

void Material::SetName(std::string name) { name_ = std::make_shared<const std::string>(std::move(name)); }

void Material::LerpColorToward(Color target, float t) { color_ = math::Lerp(color_, target, t); }

}  // namespace engine
