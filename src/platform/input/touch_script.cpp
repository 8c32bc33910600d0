/*
 * Reads a touch script from text and plays it back frame by frame. ParseTouchScript takes the text
 * line by line, offering each line first to ParseRecordingLine and, if it is not a recording's own
 * line, to ParseLine. The helpers return an empty string for success or the complaint, which gets
 * its line number on the way out. Events are then sorted by frame and checked for a possible
 * finger order. TouchScriptPlayer walks events and frame times with cursors that only move
 * forward, so frames must be asked for in rising order.
 */
#include "platform/input/touch_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace engine {
namespace {

// The words are views into `line`, so they last only as long as the text behind it. A carriage
// return counts as a blank, which lets files with Windows line ends parse.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole word must be the number: "12a" returns false, and so does a value too large for long.
bool ParseInteger(std::string_view word, long& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

// Far off any screen, yet small enough that the joystick's arithmetic on it stays finite.
constexpr float kMaxCoordinate = 1e6f;

// strtof rather than from_chars: the web toolchain's library has no floating from_chars.
bool ParseCoordinate(std::string_view word, float& out) {
  // strtof needs a terminated string, hence the copy; the length limit keeps that copy small.
  // strtof also accepts "inf" and "nan", which the isfinite test turns away.
  if (word.size() > 64) return false;
  std::string copy(word);
  char* end = nullptr;
  out = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(out) && std::abs(out) <= kMaxCoordinate;
}

// An event with the line it came from, so that a complaint found after sorting can still name the
// place in the file.
struct Numbered {
  TouchEvent event;
  size_t line;
};

std::string ParseLine(std::string_view line, TouchEvent& event) {
  std::vector<std::string_view> w = SplitWords(line);
  if (w.size() != 5) return "expected 'FRAME down|move|up|cancel FINGER X Y'";
  if (!ParseInteger(w[0], event.frame) || event.frame < 1) return "the frame must be a whole number from 1";
  if (w[1] == "down") {
    event.kind = TouchEvent::Kind::Down;
  } else if (w[1] == "move") {
    event.kind = TouchEvent::Kind::Move;
  } else if (w[1] == "up") {
    event.kind = TouchEvent::Kind::Up;
  } else if (w[1] == "cancel") {
    event.kind = TouchEvent::Kind::Cancel;
  } else {
    return "unknown event '" + std::string(w[1]) + "' (down, move, up or cancel)";
  }
  long finger = 0;
  if (!ParseInteger(w[2], finger) || finger < 0 || finger > 1000) return "the finger must be a whole number 0 to 1000";
  event.finger = static_cast<int>(finger);
  if (!ParseCoordinate(w[3], event.x) || !ParseCoordinate(w[4], event.y))
    return "X and Y must be numbers from -1000000 to 1000000";
  return {};
}

// "1280x720" splits at the first x into 1280 and 720. `size` is written before the range is
// checked, so it means something only when this returns true; the check uses the long values, so
// narrowing to int cannot bring an oversized number back into range.
bool ParseSize(std::string_view word, glm::ivec2& size) {
  size_t x = word.find('x');
  long w = 0, h = 0;
  if (x == std::string_view::npos || !ParseInteger(word.substr(0, x), w) || !ParseInteger(word.substr(x + 1), h))
    return false;
  size = {static_cast<int>(w), static_cast<int>(h)};
  return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// A recording says how long it has lasted as it goes: each "frames" line at least the one
// before, the last one counting.
std::string ParseFramesLine(std::string_view word, long& frames) {
  long n = 0;
  // A number too big for long, such as twenty nines, fails to parse although it is all digits. It
  // is told apart here so that the complaint is about the length and not the form.
  const bool tooLong = !ParseInteger(word, n) && std::all_of(word.begin(), word.end(), IsDigit);
  if (!tooLong && n < 1) return "the frames must be a whole number from 1";
  if (tooLong || n > kMaxRecordedFrames)
    return "more frames than a day of play holds (at most " + std::to_string(kMaxRecordedFrames) + ")";
  // An equal count passes: 300 after 300 is fine, 299 is not.
  if (n < frames) return "the frames go down from " + std::to_string(frames);
  frames = n;
  return {};
}

// The lines a recording adds ("seed K", "size WxH", "frames N", "FRAME dt S"). Sets
// `mine` when the line is one of them, and returns what is wrong with it.
std::string ParseRecordingLine(const std::vector<std::string_view>& w, TouchScript& r, bool& mine) {
  mine = true;
  if (w.size() == 3 && w[1] == "dt") {
    FrameTime t;
    if (!ParseInteger(w[0], t.frame) || t.frame < 1) return "the frame must be a whole number from 1";
    if (!ParseCoordinate(w[2], t.seconds) || t.seconds <= 0.0f || t.seconds > 1.0f)
      return "a frame time is seconds above 0, at most 1";
    // Frame times are not sorted later as events are, and FrameTimeOf relies on their order, so
    // each must name a later frame than the one before.
    if (!r.frameTimes.empty() && r.frameTimes.back().frame >= t.frame) return "frame times go in frame order";
    r.frameTimes.push_back(t);
    return {};
  }
  // Anything else is left to ParseLine, which also words the complaint for lines that fit neither
  // form.
  mine = w.size() == 2 && (w[0] == "seed" || w[0] == "size" || w[0] == "frames");
  if (!mine) return {};
  // "frames" is left out of this test because a recording repeats it.
  if ((w[0] == "seed" && r.seed) || (w[0] == "size" && r.size)) return "'" + std::string(w[0]) + "' is said twice";
  if (w[0] == "seed") {
    // Parsed as unsigned 64-bit rather than through ParseInteger, since long cannot hold every
    // seed.
    uint64_t seed = 0;
    auto [end, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), seed);
    if (ec != std::errc() || end != w[1].data() + w[1].size()) return "the seed must be a whole number";
    r.seed = seed;
  } else if (w[0] == "size") {
    glm::ivec2 size;
    if (!ParseSize(w[1], size)) return "the size must be WxH, each from 64 to 8192";
    r.size = size;
  } else {
    return ParseFramesLine(w[1], r.frames);
  }
  return {};
}

// Each finger must go down before it moves or lifts, and lift before it goes down again.
std::string CheckFingerOrder(const std::vector<Numbered>& events) {
  std::map<int, bool> down;
  for (const Numbered& n : events) {
    // A finger not seen before is entered as false, so its first event has to be a down.
    bool isDown = down[n.event.finger];
    // True when the event needs a finger that is already down. An "up" with no "down" before it
    // gives isDown false and wantsDown true, and is refused.
    bool wantsDown = n.event.kind != TouchEvent::Kind::Down;
    if (isDown != wantsDown) {
      return "line " + std::to_string(n.line) + ": finger " + std::to_string(n.event.finger) +
             (isDown ? " is already down" : " is not down");
    }
    down[n.event.finger] = n.event.kind == TouchEvent::Kind::Down || n.event.kind == TouchEvent::Kind::Move;
  }
  return {};
}

}  // namespace

Result<TouchScript> ParseTouchScript(std::string_view text) {
  TouchScript result;
  std::vector<Numbered> numbered;
  size_t lineNumber = 0;
  while (!text.empty()) {
    // With no newline left, `end` is npos: the line is the whole rest and the text becomes empty,
    // so a last line without a line end still counts.
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    // Cuts off a comment. Lines left blank are skipped below but already counted, so reported
    // numbers match the file.
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) continue;
    bool recordingLine = false;
    std::string problem = ParseRecordingLine(words, result, recordingLine);
    TouchEvent event;
    if (!recordingLine) problem = ParseLine(line, event);
    if (!problem.empty()) return Failure{"line " + std::to_string(lineNumber) + ": " + problem};
    if (!recordingLine) numbered.push_back({event, lineNumber});
  }
  // Stable, so events of one frame keep their order in the file; otherwise a down and up in the
  // same frame could swap and fail the check. The finger check comes afterwards because it must
  // see the order of play.
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const Numbered& a, const Numbered& b) { return a.event.frame < b.event.frame; });
  if (std::string problem = CheckFingerOrder(numbered); !problem.empty()) return Failure{problem};
  for (const Numbered& n : numbered) result.events.push_back(n.event);
  return result;
}

void TouchScriptPlayer::Feed(long frame, TouchTracker& tracker) {
  // Takes events of earlier frames too, so if frame 4 was never fed, its events arrive with frame
  // 5. Each event is handed over once.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const TouchEvent& e = events_[next_++];
    glm::vec2 at{e.x, e.y};
    switch (e.kind) {
      case TouchEvent::Kind::Down: tracker.Down(e.finger, at); break;
      case TouchEvent::Kind::Move: tracker.Move(e.finger, at); break;
      case TouchEvent::Kind::Up: tracker.Up(e.finger, at); break;
      case TouchEvent::Kind::Cancel: tracker.Cancel(e.finger); break;
    }
  }
}

float TouchScriptPlayer::FrameTimeOf(long frame, float otherwise) {
  // A time holds until the next one listed: with 0.016 at frame 1 and 0.033 at frame 40, frames 1
  // to 39 get 0.016. Before the first listed frame, or with none listed, the caller's `otherwise`
  // is used.
  while (nextTime_ < frameTimes_.size() && frameTimes_[nextTime_].frame <= frame)
    frameTime_ = frameTimes_[nextTime_++].seconds;
  return frameTime_.value_or(otherwise);
}

}  // namespace engine
