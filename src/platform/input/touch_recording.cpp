#include "platform/input/touch_recording.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/core/time.h"

namespace engine {
namespace {

const char* KindWord(TouchEvent::Kind kind) {
  switch (kind) {
    case TouchEvent::Kind::Down: return "down";
    case TouchEvent::Kind::Move: return "move";
    case TouchEvent::Kind::Up: return "up";
    case TouchEvent::Kind::Cancel: return "cancel";
  }
  return "";
}

}  // namespace

TouchRecording::TouchRecording(uint64_t seed, glm::ivec2 screenSize) {
  lines_ = "# a recorded session: beeyard --headless --input FILE plays it again\n";
  lines_ += "seed " + std::to_string(seed) + "\n";
  lines_ += "size " + std::to_string(screenSize.x) + "x" + std::to_string(screenSize.y) + "\n";
}

// Nine significant digits bring every float back exactly. A window's frame that stalled
// for longer than the game ever steps is written as the step the game took, so the
// recording stays one a replay plays.
void TouchRecording::BeginFrame(long frame, float frameTime) {
  frame_ = frame;
  frameTime = std::min(frameTime, Time::kMaxFrameTime);
  if (frameTime == frameTime_) return;
  frameTime_ = frameTime;
  char line[64];
  std::snprintf(line, sizeof line, "%ld dt %.9g\n", frame, static_cast<double>(frameTime));
  lines_ += line;
}

void TouchRecording::Add(TouchEvent::Kind kind, int finger, glm::vec2 at) {
  char line[96];
  std::snprintf(line, sizeof line, "%ld %s %d %.9g %.9g\n", frame_, KindWord(kind), finger, static_cast<double>(at.x),
                static_cast<double>(at.y));
  lines_ += line;
}

// A later "frames" line says the session went on that long: a file cut short by the end of
// the program still replays the frames it says it holds.
std::string TouchRecording::TakeLines() {
  if (frame_ > 0) lines_ += "frames " + std::to_string(frame_) + "\n";
  return std::exchange(lines_, {});
}

}  // namespace engine
