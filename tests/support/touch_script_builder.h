#pragma once
// Builds touch scripts for headless runs, step by step like a player's thumb: hold the
// joystick deflected for a number of frames, tap a point, wait. Each step starts in the
// frame after the previous one ended. The joystick follows a finger that comes down off
// the interface, and its axes are the knob's offset over the ring's width, so a drag of
// `ringPixels` gives full deflection.
#include <glm/glm.hpp>
#include <sstream>
#include <string>

namespace testing_support {

class TouchScriptBuilder {
 public:
  // The farm's ring is 200 px wide at the 540 x 960 reference size; the thumb lands at
  // `stickHome`, clear of the buttons.
  explicit TouchScriptBuilder(float ringPixels = 200.0f, glm::vec2 stickHome = {200.0f, 420.0f})
      : ring_(ringPixels), home_(stickHome) {}

  // Deflects the stick by (h, v) (each -1..1) and holds it for `frames` frames of
  // movement; the finger comes down one frame before and lifts one frame after.
  TouchScriptBuilder& Stick(float h, float v, int frames) {
    const glm::vec2 to = home_ + ring_ * glm::vec2(h, v);
    Line(next_, "down", home_);
    Line(next_ + 1, "move", to);
    Line(next_ + frames + 1, "up", to);
    next_ += frames + 2;
    return *this;
  }

  // A finger down and up on `point` (screen pixels): a press of a button there.
  TouchScriptBuilder& Tap(glm::vec2 point) {
    Line(next_, "down", point);
    Line(next_ + 1, "up", point);
    next_ += 2;
    return *this;
  }

  // `count` fingers down together in the middle of the screen, held still for `frames`
  // frames and lifted together (three or more add coins in every one of those frames).
  TouchScriptBuilder& Fingers(int count, int frames) {
    for (int finger = 0; finger < count; ++finger) {
      const glm::vec2 at(200.0f + 40.0f * static_cast<float>(finger), 500.0f);
      Line(next_, "down", at, finger);
      Line(next_ + frames + 1, "up", at, finger);
    }
    next_ += frames + 2;
    return *this;
  }

  TouchScriptBuilder& Wait(int frames) {
    next_ += frames;
    return *this;
  }

  long NextFrame() const { return next_; }  // the first frame the next step uses
  std::string Text() const { return out_.str(); }

 private:
  void Line(long frame, const char* kind, glm::vec2 at, int finger = 0) {
    out_ << frame << ' ' << kind << ' ' << finger << ' ' << at.x << ' ' << at.y << '\n';
  }

  float ring_;
  glm::vec2 home_;
  long next_ = 1;
  std::ostringstream out_;
};

}  // namespace testing_support
