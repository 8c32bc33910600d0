#include <cstdio>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<app::Options> options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "beeyard: %s\n%s\n", error.c_str(), app::kUsage);
    return 2;
  }
  if (!options->headless) {
    // The window arrives with the renderer; until then the game plays without one.
    std::fprintf(stderr, "beeyard: no window yet; playing headless\n");
    options->headless = true;
    if (options->frames == 0) options->frames = app::kDefaultHeadlessFrames;
  }
  return app::RunHeadless(*options);
}
