#pragma once
// Frame time and game time. Inside a physics report the frame time is the step time.
#include <cstdint>

namespace engine::Time {

float deltaTime();      // seconds since the previous frame (capped at kMaxFrameTime)
double time();          // game time at the start of this frame, in seconds
uint64_t frameCount();  // frames started so far; the first frame is 1
int targetFrameRate();  // what the game asked for; a request only
void SetTargetFrameRate(int framesPerSecond);

inline constexpr float kMaxFrameTime = 1.0f / 3.0f;

// For the frame loop and the physics step only.
void BeginFrame(float frameTime);
void SetDeltaTime(float seconds);
void Reset();

}  // namespace engine::Time
