/*
 * Keeps one short list of source and id pairs that every method searches or edits; an id is free
 * again once its entry leaves the list.
 */
#include "platform/input/finger_ids.h"

#include <algorithm>

namespace engine {

int FingerIds::Find(int64_t source) const {
  for (const Finger& f : fingers_) {
    if (f.source == source) return f.id;
  }
  return -1;
}

int FingerIds::Claim(int64_t source) {
  // With ids 0 and 2 taken, the loop stops at 1. Callers try Find first, as claiming a held source
  // again would add a second entry.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({source, id});
  return id;
}

void FingerIds::Release(int64_t source) {
  fingers_.erase(
      std::remove_if(fingers_.begin(), fingers_.end(), [source](const Finger& f) { return f.source == source; }),
      fingers_.end());
}

void FingerIds::CancelAll(TouchTracker& touches) {
  for (const Finger& f : fingers_) touches.Cancel(f.id);
  fingers_.clear();
}

}  // namespace engine
