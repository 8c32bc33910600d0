#pragma once
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace game {

// The empty event data handed to every OnFlowerAdded handler.
struct EventArgs {};

// Raised with the grown flower's scene object as the sender.
using FlowerAddedEvent = engine::Event<engine::Ref<engine::GameObject>, const EventArgs&>;

}  // namespace game
