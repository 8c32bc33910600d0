// The sound switch, the same on every backend.
#include "platform/audio/audio.h"

namespace engine {
namespace {
bool gSoundsEnabled = true;
}  // namespace

void Sounds::SetEnabled(bool enabled) { gSoundsEnabled = enabled; }

bool Sounds::Enabled() { return gSoundsEnabled; }

}  // namespace engine
