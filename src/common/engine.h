#pragma once
// The engine as game code sees it: scene objects, components, refs, time, routines,
// maths, random numbers, the log, touches and the interface canvas. Physics, rendering,
// animation, tweens and the store have headers of their own under platform/.
#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/touch.h"
#include "platform/math/math.h"
#include "platform/math/random.h"

namespace game {
using namespace engine;
}  // namespace game
