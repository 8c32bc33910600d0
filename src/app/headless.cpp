/*
 * Plays a set number of frames in a loop, with touches from a script or the bot, and then finishes
 * the recording and writes the report. Bad input, a failed start or a recording that cannot begin
 * returns 2; a recording or report that cannot be completed returns 1. A new game asked for on the
 * way replaces the session inside the loop, and the frame count runs on.
 */
#include "app/headless.h"

#include <cstdio>

#include "app/autoplay/bot.h"
#include "app/game_session.h"
#include "app/report_sections.h"
#include "app/session_recording.h"
#include "app/touch_script_file.h"

namespace app {

int RunHeadless(const Options& given) {
  engine::TouchScript script;
  if (!given.inputPath.empty()) {
    engine::Result<engine::TouchScript> loaded = LoadTouchScript(given.inputPath);
    if (!loaded) {
      std::fprintf(stderr, "beeyard: %s\n", loaded.Error().c_str());
      return 2;
    }
    script = std::move(loaded).Value();
  }
  Options options = given;
  // Done before sessionOptions is built, because settings carried by the script can change what is
  // copied there, and before the player takes the script's contents.
  TakeRecordedSettings(script, options);
  SessionOptions sessionOptions{options.scenePath, options.savePath, options.width, options.height, options.seed};
  engine::Result<std::unique_ptr<GameSession>> opened = GameSession::Open(sessionOptions);
  if (!opened) {
    std::fprintf(stderr, "beeyard: %s\n", opened.Error().c_str());
    return 2;
  }
  std::unique_ptr<GameSession> session = std::move(opened).Value();
  std::unique_ptr<SessionRecording> recording;
  if (!options.recordPath.empty() && !(recording = SessionRecording::Start(options.recordPath, *session, options.seed)))
    return 2;
  engine::TouchScriptPlayer player(std::move(script.events), std::move(script.frameTimes));
  std::unique_ptr<autoplay::Bot> bot;
  if (options.autoplay) {
    engine::Result<std::unique_ptr<autoplay::Bot>> made = autoplay::Bot::Create(session->scene());
    if (!made) {
      std::fprintf(stderr, "beeyard: %s\n", made.Error().c_str());
      return 2;
    }
    bot = std::move(made).Value();
    session->SetTouchFeeder([&bot](long frame, engine::TouchTracker& touches) { bot->Feed(frame, touches); });
  } else {
    session->SetTouchFeeder([&player](long frame, engine::TouchTracker& touches) { player.Feed(frame, touches); });
  }
  for (long i = 1; i <= options.frames; ++i) {
    // i equals the session's own frame number, as both start at 1 and StartOver carries the count
    // over. Frame times and touches are thus looked up by the same number.
    session->Step(player.FrameTimeOf(i, options.dt));
    if (!session->Started()) {
      std::fprintf(stderr, "beeyard: %s\n", session->Started().Error().c_str());
      return 2;
    }
    if (recording) recording->AfterFrame();
    // A touch on "reset progress" (the bot never makes one): the script plays on in a first launch.
    if (!session->NewGameRequested()) continue;
    // A replay starts from one save, so a recording ends with the game it began in.
    if (recording && !recording->Finish()) return 1;
    // Dropped before StartOver destroys the session it was started on; the frames that follow are
    // not recorded.
    recording.reset();
    opened = GameSession::StartOver(std::move(session), sessionOptions);
    if (!opened) {
      std::fprintf(stderr, "beeyard: %s\n", opened.Error().c_str());
      return 2;
    }
    session = std::move(opened).Value();
    // The new session starts with an empty feeder. The player is the same one, so the script goes
    // on from the current frame.
    session->SetTouchFeeder([&player](long frame, engine::TouchTracker& touches) { player.Feed(frame, touches); });
  }
  std::fflush(stdout);
  if (recording && !recording->Finish()) return 1;
  if (!options.reportPath.empty() && !WriteReportFile(session->scene(), options.reportPath)) return 1;
  return 0;
}

}  // namespace app
