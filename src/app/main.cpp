/*
 * Turns the command line into one run, windowed or headless, and returns its exit code. Help and
 * version print and leave before any file is checked. File arguments are checked before the log is
 * routed, since routing can open a file; a failure in either returns 2.
 */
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
  engine::Result<app::Options> options = app::ParseOptions(args);
  if (!options) {
    std::fprintf(stderr, "beeyard: %s\n%s\n", options.Error().c_str(), app::kUsage);
    return 2;
  }
  if (options->help || options->version) {
    std::fputs(options->help ? app::HelpText().c_str() : (app::VersionText() + "\n").c_str(), stdout);
    return 0;
  }
  engine::Result<void> ready = app::CheckFileArguments(*options);
  if (ready && !options->logPath.empty()) ready = app::RouteLogTo(options->logPath);
  if (!ready) {
    std::fprintf(stderr, "beeyard: %s\n", ready.Error().c_str());
    return 2;
  }
  return options->headless ? app::RunHeadless(*options) : app::RunWindow(*options);
}
