#pragma once
// Writes down every finger event a session's touch list takes, with each frame's time,
// as a touch script that replays the session (see touch_script.h).
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/input/touch_script.h"

namespace engine {

class TouchRecording {
 public:
  TouchRecording(uint64_t seed, glm::ivec2 screenSize);

  void BeginFrame(long frame, float frameTime);
  void Add(TouchEvent::Kind kind, int finger, glm::vec2 at);
  // The whole script so far.
  std::string Text() const;
  long Frames() const { return frame_; }

 private:
  std::string head_;
  std::string body_;
  long frame_ = 0;
  float frameTime_ = 0.0f;
};

}  // namespace engine
