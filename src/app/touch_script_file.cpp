#include "app/touch_script_file.h"

#include <cstdio>

#include "platform/core/regular_file.h"

namespace app {
namespace {

// What a recording of a day's play can hold: in every frame a frame time (a window's frames
// each last as long as they took) and a finger's event, each line up to 40 bytes.
constexpr size_t kMaxRecordedBytesPerFrame = 2 * 40;
constexpr size_t kMaxScriptBytes = size_t{engine::kMaxRecordedFrames} * kMaxRecordedBytesPerFrame;

}  // namespace

bool LoadTouchScript(const std::string& path, engine::TouchScriptResult& script) {
  engine::Result<std::string> file = engine::ReadRegularFile(path, kMaxScriptBytes);
  if (!file) {
    std::fprintf(stderr, "beeyard: %s: %s\n", path.c_str(), file.Error().c_str());
    return false;
  }
  script = engine::ParseTouchScript(*file);
  if (!script.error.empty()) {
    std::fprintf(stderr, "beeyard: %s: %s\n", path.c_str(), script.error.c_str());
    return false;
  }
  return true;
}

void TakeRecordedSettings(engine::TouchScriptResult& script, Options& options) {
  if (script.seed && !options.seedGiven) options.seed = *script.seed;
  if (script.size && !options.sizeGiven) {
    options.width = script.size->x;
    options.height = script.size->y;
  }
  if (script.frames > 0 && !options.framesGiven) options.frames = script.frames;
  if (options.dtGiven) script.frameTimes.clear();
}

}  // namespace app
