#pragma once
// The command line of the beeyard program.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/render/render_quality.h"

namespace app {

struct Options {
  bool headless = false;
  long frames = 0;  // 0: until the window closes (window mode); headless default below
  float dt = 1.0f / 60.0f;
  bool dtGiven = false;  // window mode steps by --dt when given, else by the measured frame time
  uint64_t seed = 1;
  // Given on the command line, so a recorded session's own values give way.
  bool framesGiven = false;
  bool seedGiven = false;
  bool sizeGiven = false;
  std::string scenePath;
  std::string inputPath;
  std::string reportPath;
  std::string savePath;
  std::string recordPath;
  int width = 540;
  int height = 960;
  std::string screenshotPath;
  long screenshotFrame = 0;
  bool autoplay = false;
  bool mute = false;
  std::string logPath;  // empty: the terminal headless, the log file in a window; "-": the terminal
  bool help = false;
  bool version = false;
  engine::QualityMode quality = engine::QualityMode::Auto;  // screenshots: auto draws at high
};

inline constexpr long kDefaultHeadlessFrames = 600;

extern const char* const kUsage;

// One row of the options table that --help prints and the README shows.
struct OptionHelp {
  const char* option;
  const char* meaning;
};
extern const std::vector<OptionHelp> kOptionTable;
// The usage line and the options table, one option a line, meanings in one column.
std::string HelpText();
// "beeyard 1.2.3"
std::string VersionText();

// "WxH", each from 64 to 8192, as --size takes it.
bool ParseSize(const std::string& text, int& width, int& height);

// Parses argv[1..]; on a bad value fails saying why.
engine::Result<Options> ParseOptions(const std::vector<std::string>& args);

}  // namespace app
