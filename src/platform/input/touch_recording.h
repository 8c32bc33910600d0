#pragma once
// Writes down every finger event a session's touch list takes, with each frame's time,
// as a touch script that replays the session (see touch_script.h). The script is handed
// out in parts, each to be appended to the last: the whole is never kept, or written twice.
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
  // The lines written down since the last call (the head, the first time), then how many
  // frames the session has lasted so far once it has begun: the parts in turn make the script.
  std::string TakeLines();
  long Frames() const { return frame_; }

 private:
  std::string lines_;
  long frame_ = 0;
  float frameTime_ = 0.0f;
};

}  // namespace engine
