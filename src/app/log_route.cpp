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

engine::Result<void> RouteToFile(engine::Result<std::unique_ptr<engine::LogFile>> file) {
  if (!file) return engine::Failure{file.Error()};
  Route(file->release());
  return {};
}
}  // namespace

engine::Result<void> RouteLogTo(const std::string& path) {
  if (path == "-") {
    Route(nullptr);
    return {};
  }
  return RouteToFile(engine::LogFile::OpenToAppend(path));
}

engine::Result<void> RouteLogToOwnFile() { return RouteToFile(engine::LogFile::Open(engine::DefaultLogPath())); }

void SilenceLog() { Route(new engine::SilentLog()); }

}  // namespace app
