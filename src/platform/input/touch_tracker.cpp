/*
 * Keeps one list entry per finger and turns finger events into phases on it. BeginFrame comes
 * first in a frame, clearing out lifted fingers and resetting the rest; the events that follow
 * then change the entries in place. Events that take effect are also passed to the recording, if
 * one is set. Input reads the list through one shared, unowned pointer, so a tracker must be unset
 * before it is destroyed.
 */
#include "platform/input/touch_tracker.h"

#include <algorithm>

#include "platform/input/touch_recording.h"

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

void TouchTracker::BeginFrame(bool gameReads) {
  // gameReadLast_ still describes the previous frame until the last line, and OwedToGame relies on
  // that too. Finger 3, held when the game last read and lifted during a pause, survives as Ended
  // into the first frame read, then goes at the next call.
  if (gameReadLast_) {
    heldAsGameSaw_.clear();
    for (const Touch& t : touches_) {
      if (!Lifted(t)) heldAsGameSaw_.push_back(t.fingerId);
    }
  }
  touches_.erase(
      std::remove_if(touches_.begin(), touches_.end(), [this](const Touch& t) { return Lifted(t) && !OwedToGame(t); }),
      touches_.end());
  for (Touch& t : touches_) {
    if (!Lifted(t)) t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0.0f, 0.0f};
  }
  gameReadLast_ = gameReads;
}

// Lifted in a frame the game did not read, while the game still takes it as held.
bool TouchTracker::OwedToGame(const Touch& t) const {
  return !gameReadLast_ && std::find(heldAsGameSaw_.begin(), heldAsGameSaw_.end(), t.fingerId) != heldAsGameSaw_.end();
}

void TouchTracker::Down(int fingerId, glm::vec2 position) {
  if (Touch* t = Find(fingerId)) {
    // A second Down for a held finger is taken, and recorded, as a Move.
    if (!Lifted(*t)) return Move(fingerId, position);
    *t = Touch{fingerId, position, {0.0f, 0.0f}, TouchPhase::Began};  // lifted and put down again
  } else {
    touches_.push_back(Touch{fingerId, position, {0.0f, 0.0f}, TouchPhase::Began});
  }
  if (recording_) recording_->Add(TouchEvent::Kind::Down, fingerId, position);
}

void TouchTracker::Move(int fingerId, glm::vec2 position) {
  Touch* t = Find(fingerId);
  if (!t || Lifted(*t)) return;
  // Adds up over the frame: x from 10 to 14 to 20 gives 4 + 6 = 10.
  t->deltaPosition += position - t->position;
  t->position = position;
  // Began outlasts moves in its frame, so the press is still seen.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  if (recording_) recording_->Add(TouchEvent::Kind::Move, fingerId, position);
}

void TouchTracker::Up(int fingerId, glm::vec2 position) {
  Touch* t = Find(fingerId);
  if (!t || Lifted(*t)) return;
  t->deltaPosition += position - t->position;
  t->position = position;
  t->phase = TouchPhase::Ended;
  if (recording_) recording_->Add(TouchEvent::Kind::Up, fingerId, position);
}

void TouchTracker::Cancel(int fingerId) {
  Touch* t = Find(fingerId);
  if (!t || Lifted(*t)) return;
  t->phase = TouchPhase::Canceled;
  if (recording_) recording_->Add(TouchEvent::Kind::Cancel, fingerId, t->position);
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
