#include <cstdio>
#include <string>
#include <vector>

#include "app/file_arguments.h"
#include "app/headless.h"
#include "app/log_route.h"
#include "app/options.h"
#include "app/window_runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<app::Options> options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "beeyard: %s\n%s\n", error.c_str(), app::kUsage);
    return 2;
  }
  if (options->help || options->version) {
    std::fputs(options->help ? app::HelpText().c_str() : (app::VersionText() + "\n").c_str(), stdout);
    return 0;
  }
  if (!app::CheckFileArguments(*options, error)) {
    std::fprintf(stderr, "beeyard: %s\n", error.c_str());
    return 2;
  }
  if (engine::Result<void> routed =
          options->logPath.empty() ? engine::Result<void>() : app::RouteLogTo(options->logPath);
      !routed) {
    std::fprintf(stderr, "beeyard: %s\n", routed.Error().c_str());
    return 2;
  }
  return options->headless ? app::RunHeadless(*options) : app::RunWindow(*options);
}
