#pragma once
// A touch script drives headless runs: one finger event a line,
//   FRAME down|move|up|cancel FINGER X Y   (frames from 1; pixels, origin bottom-left)
// with '#' starting a comment. A recorded session adds what its replay needs:
//   seed K         the random seed          size WxH    the screen in pixels
//   frames N       how long it lasted       FRAME dt S  each frame from FRAME on lasts S seconds
// (seed and size at most once; frame times in frame order). A recording is written by
// appending, so "frames" may come again as the session goes on, never going down: the last
// one counts. Parsing refuses any malformed line, naming its number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/result.h"
#include "platform/input/touch_tracker.h"

namespace engine {

// A day of play at 120 frames a second (the fastest phone displays): no session recorded more.
constexpr long kMaxRecordedFrames = 24L * 60 * 60 * 120;

struct TouchEvent {
  enum class Kind { Down, Move, Up, Cancel };
  long frame = 0;
  Kind kind = Kind::Down;
  int finger = 0;
  float x = 0.0f;
  float y = 0.0f;
};

struct FrameTime {
  long frame = 0;  // from this frame on
  float seconds = 0.0f;
};

struct TouchScript {
  std::vector<TouchEvent> events;     // in frame order, file order within a frame
  std::vector<FrameTime> frameTimes;  // in frame order
  std::optional<uint64_t> seed;
  std::optional<glm::ivec2> size;
  long frames = 0;  // the last "frames" line; 0: not said
};

// Fails with "line N: problem" at the first line that is wrong.
Result<TouchScript> ParseTouchScript(std::string_view text);

// Plays parsed events into a tracker, one frame at a time, and tells each frame's time.
class TouchScriptPlayer {
 public:
  explicit TouchScriptPlayer(std::vector<TouchEvent> events, std::vector<FrameTime> frameTimes = {})
      : events_(std::move(events)), frameTimes_(std::move(frameTimes)) {}
  void Feed(long frame, TouchTracker& tracker);
  bool Finished() const { return next_ >= events_.size(); }
  bool HasFrameTimes() const { return !frameTimes_.empty(); }
  // The time of `frame` (asked in frame order): the latest frame time said by then, else `otherwise`.
  float FrameTimeOf(long frame, float otherwise);

 private:
  std::vector<TouchEvent> events_;
  size_t next_ = 0;
  std::vector<FrameTime> frameTimes_;
  size_t nextTime_ = 0;
  std::optional<float> frameTime_;
};

}  // namespace engine
