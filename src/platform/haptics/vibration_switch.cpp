// The vibration switch, the same on every backend.
#include "platform/haptics/vibration.h"

namespace engine::Vibration {
namespace {
bool gVibrationEnabled = true;
}  // namespace

void SetEnabled(bool enabled) { gVibrationEnabled = enabled; }

bool Enabled() { return gVibrationEnabled; }

}  // namespace engine::Vibration
