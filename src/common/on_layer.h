#pragma once
// Flowers and their honey tell their kind by their physics layer, named in the scene data.
#include "common/engine.h"
#include "platform/core/layers.h"

namespace game {

inline bool OnLayer(const GameObject& object, const char* layer) { return Layers::ToName(object.Layer()) == layer; }

}  // namespace game
