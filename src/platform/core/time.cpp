/*
 * Holds one shared clock in file-level globals: BeginFrame advances it once a frame and the
 * getters just read it.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace engine::Time {
namespace {
float gDeltaTime = 0.0f;
double gTime = 0.0;
uint64_t gFrameCount = 0;
int gTargetFrameRate = -1;
}  // namespace

float deltaTime() { return gDeltaTime; }
double time() { return gTime; }
uint64_t frameCount() { return gFrameCount; }
int targetFrameRate() { return gTargetFrameRate; }
void SetTargetFrameRate(int framesPerSecond) { gTargetFrameRate = framesPerSecond; }

void BeginFrame(float frameTime) {
  gDeltaTime = std::clamp(frameTime, 0.0f, kMaxFrameTime);
  // Game time stays 0 through the first frame; later a 0.5 s hitch adds only a third of a second.
  if (gFrameCount > 0) gTime += gDeltaTime;
  ++gFrameCount;
}

void SetDeltaTime(float seconds) { gDeltaTime = seconds; }

void Reset() {
  gDeltaTime = 0.0f;
  gTime = 0.0;
  gFrameCount = 0;
  gTargetFrameRate = -1;
}

}  // namespace engine::Time
