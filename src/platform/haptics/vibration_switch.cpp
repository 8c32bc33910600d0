// The vibration switch, the same on every backend.
#include "platform/haptics/vibration.h"

namespace engine::Vibration {
namespace {
bool gEnabled = true;
}  // namespace

void SetEnabled(bool enabled) { gEnabled = enabled; }

bool Enabled() { return gEnabled; }

}  // namespace engine::Vibration
