#pragma once
// The command line of the beeyard program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  long frames = 0;  // 0: until the window closes (window mode); headless default below
  float dt = 1.0f / 60.0f;
  bool dtGiven = false;  // window mode steps by --dt when given, else by the measured frame time
  uint64_t seed = 1;
  std::string scenePath;
  std::string inputPath;
  std::string reportPath;
  std::string savePath;
  int width = 540;
  int height = 960;
  std::string screenshotPath;
  long screenshotFrame = 0;
  bool autoplay = false;
  bool mute = false;
};

inline constexpr long kDefaultHeadlessFrames = 600;

extern const char* const kUsage;

// Parses argv[1..]; on a bad value returns nothing and says why in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace app
