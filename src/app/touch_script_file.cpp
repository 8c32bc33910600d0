/*
 * Loads a touch script and merges the settings it carries into the options, where a value from the
 * command line wins.
 */
#include "app/touch_script_file.h"

#include <cstdio>

#include "platform/core/regular_file.h"

namespace app {
namespace {

// Far beyond any recorded or written script: a line a frame for days of play.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

}  // namespace

bool LoadTouchScript(const std::string& path, engine::TouchScriptResult& script) {
  engine::FileText file = engine::ReadRegularFile(path, kMaxScriptBytes);
  if (!file.ok) {
    std::fprintf(stderr, "beeyard: %s: %s\n", path.c_str(), file.problem.c_str());
    return false;
  }
  // The result is stored before its error is checked, so after false the caller must not use the
  // script.
  script = engine::ParseTouchScript(file.text);
  if (!script.error.empty()) {
    std::fprintf(stderr, "beeyard: %s: %s\n", path.c_str(), script.error.c_str());
    return false;
  }
  return true;
}

void TakeRecordedSettings(engine::TouchScriptResult& script, Options& options) {
  // With a recorded seed of 7, the run uses 7 unless a seed was given.
  if (script.seed && !options.seedGiven) options.seed = *script.seed;
  if (script.size && !options.sizeGiven) {
    options.width = script.size->x;
    options.height = script.size->y;
  }
  if (script.frames > 0 && !options.framesGiven) options.frames = script.frames;
  // A given step drops the recorded frame times, so this must run before they are handed to the
  // script player.
  if (options.dtGiven) script.frameTimes.clear();
}

}  // namespace app
