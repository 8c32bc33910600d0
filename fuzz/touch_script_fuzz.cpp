// Any bytes as a touch script; a script that parses is played into a touch tracker.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/input/touch_script.h"

namespace {
// A parsed script keeps its promise: events in frame order, or an error naming the line.
bool Sound(const engine::Result<engine::TouchScript>& result) {
  if (!result) return result.Error().rfind("line ", 0) == 0;
  for (size_t i = 1; i < result->events.size(); ++i) {
    if (result->events[i - 1].frame > result->events[i].frame) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Result<engine::TouchScript> result =
      engine::ParseTouchScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!Sound(result)) __builtin_trap();
  if (!result) return 0;
  engine::TouchTracker tracker;
  engine::TouchScriptPlayer player(result->events);
  for (const engine::TouchEvent& event : result->events) {
    tracker.BeginFrame();
    player.Feed(event.frame, tracker);
  }
  if (!player.Finished()) __builtin_trap();
  return 0;
}
