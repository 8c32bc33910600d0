// The sound switch, the same on every backend.
#include "platform/audio/audio.h"

namespace engine {
namespace {
bool gEnabled = true;
}  // namespace

void Sounds::SetEnabled(bool enabled) { gEnabled = enabled; }

bool Sounds::Enabled() { return gEnabled; }

}  // namespace engine
