#pragma once
// Turns raw finger events into the frame's touch list with phases: a finger that went
// down this frame is Began, one that moved is Moved, a held one is Stationary, and one
// lifted stays in the list as Ended (or Canceled) for that frame only. While the game is
// paused only the interface reads the list; a finger the game last saw held that lifts then
// stays in the list as lifted until the first frame the game reads, so the game sees it go.
#include <vector>

#include "platform/input/touch.h"

namespace engine {

class TouchRecording;

class TouchTracker {
 public:
  // Drops last frame's lifted fingers and marks the rest Stationary. `gameReads`: whether
  // the game reads this frame's list (false while paused).
  void BeginFrame(bool gameReads = true);
  void Down(int fingerId, glm::vec2 position);
  void Move(int fingerId, glm::vec2 position);
  void Up(int fingerId, glm::vec2 position);
  void Cancel(int fingerId);
  bool IsDown(int fingerId) const;
  // Every event the list takes from now on is also written into `recording` (null: none).
  void Record(TouchRecording* recording) { recording_ = recording; }

  const std::vector<Touch>& Touches() const { return touches_; }

 private:
  Touch* Find(int fingerId);
  bool OwedToGame(const Touch& t) const;
  std::vector<Touch> touches_;
  std::vector<int> heldAsGameSaw_;  // the fingers held in the last list the game read
  bool gameReadLast_ = true;
  TouchRecording* recording_ = nullptr;
};

// The tracker whose list Input::touchCount / Input::GetTouch read.
void SetActiveTouchTracker(const TouchTracker* tracker);

}  // namespace engine
