#include "platform/input/touch_tracker.h"

#include <algorithm>

namespace engine {
namespace {
const TouchTracker* gActive = nullptr;
const Touch kNoTouch{};
bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

void SetActiveTouchTracker(const TouchTracker* tracker) { gActive = tracker; }

int Input::touchCount() { return gActive ? static_cast<int>(gActive->Touches().size()) : 0; }

const Touch& Input::GetTouch(int index) {
  if (!gActive || index < 0 || index >= touchCount()) return kNoTouch;
  return gActive->Touches()[static_cast<size_t>(index)];
}

void TouchTracker::BeginFrame() {
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), Lifted), touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0.0f, 0.0f};
  }
}

void TouchTracker::Down(int fingerId, glm::vec2 position) {
  if (Touch* t = Find(fingerId)) {
    if (!Lifted(*t)) return Move(fingerId, position);
    *t = Touch{fingerId, position, {0.0f, 0.0f}, TouchPhase::Began};  // lifted and put down again
    return;
  }
  touches_.push_back(Touch{fingerId, position, {0.0f, 0.0f}, TouchPhase::Began});
}

void TouchTracker::Move(int fingerId, glm::vec2 position) {
  Touch* t = Find(fingerId);
  if (!t || Lifted(*t)) return;
  t->deltaPosition += position - t->position;
  t->position = position;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void TouchTracker::Up(int fingerId, glm::vec2 position) {
  Touch* t = Find(fingerId);
  if (!t || Lifted(*t)) return;
  t->deltaPosition += position - t->position;
  t->position = position;
  t->phase = TouchPhase::Ended;
}

void TouchTracker::Cancel(int fingerId) {
  if (Touch* t = Find(fingerId); t && !Lifted(*t)) t->phase = TouchPhase::Canceled;
}

bool TouchTracker::IsDown(int fingerId) const {
  return std::any_of(touches_.begin(), touches_.end(),
                     [fingerId](const Touch& t) { return t.fingerId == fingerId && !Lifted(t); });
}

Touch* TouchTracker::Find(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

}  // namespace engine
