#pragma once
// A touch script drives headless runs: one finger event a line,
//   FRAME down|move|up FINGER X Y      (frames from 1; pixels, origin bottom-left)
// with '#' starting a comment. Parsing refuses any malformed line, naming its number.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/touch_tracker.h"

namespace engine {

struct TouchEvent {
  enum class Kind { Down, Move, Up };
  long frame = 0;
  Kind kind = Kind::Down;
  int finger = 0;
  float x = 0.0f;
  float y = 0.0f;
};

struct TouchScriptResult {
  std::vector<TouchEvent> events;  // in frame order, file order within a frame
  std::string error;               // "line N: problem"; empty when the script is sound
};

TouchScriptResult ParseTouchScript(std::string_view text);

// Plays parsed events into a tracker, one frame at a time.
class TouchScriptPlayer {
 public:
  explicit TouchScriptPlayer(std::vector<TouchEvent> events) : events_(std::move(events)) {}
  void Feed(long frame, TouchTracker& tracker);
  bool Finished() const { return next_ >= events_.size(); }

 private:
  std::vector<TouchEvent> events_;
  size_t next_ = 0;
};

}  // namespace engine
