#include "app/touch_script_file.h"

#include "platform/core/regular_file.h"

namespace app {
namespace {

// What a recording of a day's play can hold: in every frame a frame time (a window's frames
// each last as long as they took) and a finger's event, each line up to 40 bytes.
constexpr size_t kMaxRecordedBytesPerFrame = 2 * 40;
constexpr size_t kMaxScriptBytes = size_t{engine::kMaxRecordedFrames} * kMaxRecordedBytesPerFrame;

}  // namespace

engine::Result<engine::TouchScript> LoadTouchScript(const std::string& path) {
  engine::Result<std::string> file = engine::ReadRegularFile(path, kMaxScriptBytes);
  if (!file) return engine::Failure{path + ": " + file.Error()};
  engine::Result<engine::TouchScript> script = engine::ParseTouchScript(*file);
  if (!script) return engine::Failure{path + ": " + script.Error()};
  return script;
}

void TakeRecordedSettings(engine::TouchScript& script, Options& options) {
  if (script.seed && !options.seedGiven) options.seed = *script.seed;
  if (script.size && !options.sizeGiven) {
    options.width = script.size->x;
    options.height = script.size->y;
  }
  if (script.frames > 0 && !options.framesGiven) options.frames = script.frames;
  if (options.dtGiven) script.frameTimes.clear();
}

}  // namespace app
