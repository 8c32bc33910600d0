#pragma once
// What the clients' workers hand back to the game (callbacks, warnings) waits here until
// the frame thread runs it: the game only ever hears from the network between frames.
#include <functional>

namespace engine {

// Any thread: queues `answer` for the frame thread.
void PostToFrame(std::function<void()> answer);
// The frame thread, once a frame (and once more after the clients stopped): runs what is
// queued, in the order it came.
void RunFrameAnswers();

}  // namespace engine
