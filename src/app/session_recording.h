#pragma once
// --record FILE: every touch the session takes and each frame's time, kept as a touch
// script that replays the session (beeyard --headless --input FILE). The file is made
// when recording starts, so a path that cannot be written is refused before play, and
// grows by appending: every ten seconds of frames, so a session that dies leaves most of
// itself, and at the end. Each line is written once, whatever the length of the session.
#include <cstdio>
#include <memory>
#include <string>

#include "app/game_session.h"
#include "platform/input/touch_recording.h"

namespace app {

class SessionRecording {
 public:
  // Null, with the reason on stderr, when the file cannot be written.
  static std::unique_ptr<SessionRecording> Start(const std::string& path, GameSession& session, uint64_t seed);
  ~SessionRecording();
  SessionRecording(const SessionRecording&) = delete;
  SessionRecording& operator=(const SessionRecording&) = delete;

  void AfterFrame();
  // Writes the rest of the session; false, with the reason on stderr, when that fails.
  bool Finish();

 private:
  SessionRecording(const std::string& path, GameSession& session, uint64_t seed);
  bool Open();
  bool Append();

  std::string path_;
  GameSession& session_;
  engine::TouchRecording recording_;
  std::FILE* file_ = nullptr;
  std::string unwritten_;  // what the file refused last time: it goes first next time
};

}  // namespace app
