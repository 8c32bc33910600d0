// A desktop window has nothing to vibrate.
#include "platform/haptics/vibration.h"

namespace engine::Vibration {

bool Available() { return false; }

void Pulse(int) {}

}  // namespace engine::Vibration
