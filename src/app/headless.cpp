#include "app/headless.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game_session.h"
#include "app/report_sections.h"
#include "platform/input/touch_script.h"

namespace app {
namespace {

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

bool LoadTouchScript(const std::string& path, std::vector<engine::TouchEvent>& events) {
  std::string text;
  if (!ReadText(path, text)) {
    std::fprintf(stderr, "beeyard: %s: cannot be read\n", path.c_str());
    return false;
  }
  engine::TouchScriptResult script = engine::ParseTouchScript(text);
  if (!script.error.empty()) {
    std::fprintf(stderr, "beeyard: %s: %s\n", path.c_str(), script.error.c_str());
    return false;
  }
  events = std::move(script.events);
  return true;
}

bool WriteReport(GameSession& session, const std::string& path) {
  engine::Report report;
  WriteReportSections(session.scene(), report);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << report.Dump();
  out.close();
  if (!out) {
    std::fprintf(stderr, "beeyard: %s: the report could not be written\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int RunHeadless(const Options& options) {
  std::vector<engine::TouchEvent> events;
  if (!options.inputPath.empty() && !LoadTouchScript(options.inputPath, events)) return 2;
  std::string error;
  SessionOptions sessionOptions{options.scenePath, options.savePath, options.width, options.height, options.seed};
  std::unique_ptr<GameSession> session = GameSession::Open(sessionOptions, error);
  if (!session) {
    std::fprintf(stderr, "beeyard: %s\n", error.c_str());
    return 2;
  }
  engine::TouchScriptPlayer player(std::move(events));
  session->SetTouchFeeder([&player](long frame, engine::TouchTracker& touches) { player.Feed(frame, touches); });
  for (long i = 0; i < options.frames; ++i) session->Step(options.dt);
  std::fflush(stdout);
  if (!options.reportPath.empty() && !WriteReport(*session, options.reportPath)) return 1;
  return 0;
}

}  // namespace app
