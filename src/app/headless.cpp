#include "app/headless.h"

#include <cstdio>
#include <fstream>

#include "app/autoplay/bot.h"
#include "app/game_session.h"
#include "app/report_sections.h"
#include "app/touch_script_file.h"

namespace app {
namespace {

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
  std::unique_ptr<autoplay::Bot> bot;
  if (options.autoplay) {
    bot = autoplay::Bot::Create(session->scene(), error);
    if (!bot) {
      std::fprintf(stderr, "beeyard: %s\n", error.c_str());
      return 2;
    }
    session->SetTouchFeeder([&bot](long frame, engine::TouchTracker& touches) { bot->Feed(frame, touches); });
  } else {
    session->SetTouchFeeder([&player](long frame, engine::TouchTracker& touches) { player.Feed(frame, touches); });
  }
  for (long i = 0; i < options.frames; ++i) session->Step(options.dt);
  std::fflush(stdout);
  if (!options.reportPath.empty() && !WriteReport(*session, options.reportPath)) return 1;
  return 0;
}

}  // namespace app
