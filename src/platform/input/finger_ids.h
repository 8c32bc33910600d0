#pragma once
#include "platform/private_header.h"
// Gives each finger that goes down the lowest finger id free at that moment, so ids stay
// small and the first finger (or the mouse, with no touch screen) is 0. A source is the
// backend's own name for the finger (an SDL finger id, a browser touch identifier).
#include <cstdint>
#include <vector>

#include "platform/input/touch_tracker.h"

namespace engine {

class FingerIds {
 public:
  int Claim(int64_t source);
  int Find(int64_t source) const;  // -1 when that source is not down
  void Release(int64_t source);
  // Lifts every finger as cancelled (the window lost focus, the page was hidden).
  void CancelAll(TouchTracker& touches);

 private:
  struct Finger {
    int64_t source;
    int id;
  };
  std::vector<Finger> fingers_;
};

}  // namespace engine
