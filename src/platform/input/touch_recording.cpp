/*
 * Builds the script as text in memory: the constructor writes the head, BeginFrame and Add append
 * to the body, and Text joins them with a closing frame count. BeginFrame must run before a
 * frame's Add calls, because each event line carries the frame number it stored.
 */
#include "platform/input/touch_recording.h"

#include <cstdio>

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
  head_ = "# a recorded session: beeyard --headless --input FILE plays it again\n";
  head_ += "seed " + std::to_string(seed) + "\n";
  head_ += "size " + std::to_string(screenSize.x) + "x" + std::to_string(screenSize.y) + "\n";
}

// Nine significant digits bring every float back exactly.
void TouchRecording::BeginFrame(long frame, float frameTime) {
  frame_ = frame;
  // A dt line holds until the next one, so only changes are written. The stored time starts at 0,
  // so the first nonzero time gets a line.
  if (frameTime == frameTime_) return;
  frameTime_ = frameTime;
  char line[64];
  std::snprintf(line, sizeof line, "%ld dt %.9g\n", frame, static_cast<double>(frameTime));
  body_ += line;
}

void TouchRecording::Add(TouchEvent::Kind kind, int finger, glm::vec2 at) {
  char line[96];
  std::snprintf(line, sizeof line, "%ld %s %d %.9g %.9g\n", frame_, KindWord(kind), finger, static_cast<double>(at.x),
                static_cast<double>(at.y));
  body_ += line;
}

std::string TouchRecording::Text() const { return head_ + body_ + "frames " + std::to_string(frame_) + "\n"; }

}  // namespace engine
