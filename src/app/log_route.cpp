#include "app/log_route.h"

#include "platform/core/log.h"
#include "platform/core/log_file.h"

namespace app {
namespace {
// The writer lives until the program ends (a page's run never returns to main); the C
// library closes its file then, with every line in it.
engine::LogWriter* gRouted = nullptr;

void Route(engine::LogWriter* writer) {
  engine::SetLogWriter(writer);
  delete gRouted;
  gRouted = writer;
}

bool RouteToFile(std::unique_ptr<engine::LogFile> file) {
  if (!file) return false;
  Route(file.release());
  return true;
}
}  // namespace

bool RouteLogTo(const std::string& path, std::string& error) {
  if (path == "-") {
    Route(nullptr);
    return true;
  }
  return RouteToFile(engine::LogFile::OpenToAppend(path, error));
}

bool RouteLogToOwnFile(std::string& error) {
  return RouteToFile(engine::LogFile::Open(engine::DefaultLogPath(), error));
}

void SilenceLog() { Route(new engine::SilentLog()); }

}  // namespace app
