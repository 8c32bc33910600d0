#pragma once
// The bot's one finger on the screen. It sends at most one finger event a frame, so a
// press is a finger down in one frame and up in a later one, as a person's tap is. The
// same finger serves as the joystick thumb, as the tapping finger and as the finger that
// drags the scraping tool; switching between them lifts it first.
#include <glm/glm.hpp>

namespace engine {
class TouchTracker;
}

namespace app::autoplay {

class Hand {
 public:
  // Called at the start of every frame's input step with the frame's touch list.
  void BeginFrame(engine::TouchTracker& touches);

  // Holds the joystick deflected by `axes` (each -1..1): the thumb comes down on `spot`,
  // which places the stick there, then slides `ringPixels` x `axes` away from it.
  void Steer(glm::vec2 axes, glm::vec2 spot, float ringPixels);
  // A press of the button drawn at `centre`; true in the frame the finger lifts off it.
  bool Tap(glm::vec2 centre);
  // Puts the finger down at `at`, or slides it there when it is down already.
  void Drag(glm::vec2 at);
  // Lifts the finger where it is (nothing when it is up).
  void Lift();

  bool IsDown() const { return down_; }
  bool IsSteering() const { return down_ && use_ == Use::Thumb; }
  bool IsDragging() const { return down_ && use_ == Use::Drag; }
  glm::vec2 Position() const { return at_; }

 private:
  enum class Use { Thumb, Tap, Drag };
  // Whether this frame's one event is still free; takes it.
  bool TakeEvent();
  void Down(glm::vec2 at, Use use);
  void MoveTo(glm::vec2 at);
  // Lifts a finger that is down for another use; true when the finger is free for `use`.
  bool FreeFor(Use use);

  engine::TouchTracker* touches_ = nullptr;
  bool eventSent_ = false;
  bool down_ = false;
  Use use_ = Use::Thumb;
  glm::vec2 at_{0.0f};
  glm::vec2 thumbSpot_{0.0f};
};

}  // namespace app::autoplay
