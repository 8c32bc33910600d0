// The browser's Vibration API, where the device has it.
#include <emscripten/emscripten.h>

#include "platform/haptics/vibration.h"

namespace engine::Vibration {
namespace {
// The formatter would break the JavaScript inside.
// clang-format off
EM_JS(int, beeyard_can_vibrate, (), { return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0; });
EM_JS(void, beeyard_vibrate, (int ms), { navigator.vibrate(ms); });
// clang-format on
}  // namespace

bool Available() { return beeyard_can_vibrate() != 0; }

void Pulse(int milliseconds) {
  if (Enabled() && Available()) beeyard_vibrate(milliseconds);
}

}  // namespace engine::Vibration
