/*
 * Keeps a touch recording attached to a session and rewrites the whole script file at the start,
 * at intervals and at the finish.
 */
#include "app/session_recording.h"

#include <cstdio>
#include <fstream>

#include "platform/core/screen.h"

namespace app {
namespace {

constexpr long kFramesBetweenWrites = 600;

}  // namespace

std::unique_ptr<SessionRecording> SessionRecording::Start(const std::string& path, GameSession& session,
                                                          uint64_t seed) {
  std::unique_ptr<SessionRecording> recording(new SessionRecording(path, session, seed));
  // The first write comes before the session is given the recording; if it fails, the caller gets
  // null and no recording runs.
  if (!recording->Write()) return nullptr;
  session.Record(&recording->recording_);
  return recording;
}

SessionRecording::SessionRecording(const std::string& path, GameSession& session, uint64_t seed)
    : path_(path), session_(session), recording_(seed, {engine::Screen::width(), engine::Screen::height()}) {}

// The session holds a pointer into this object, so it is detached here; the session must outlive
// the recording.
SessionRecording::~SessionRecording() { session_.Record(nullptr); }

void SessionRecording::AfterFrame() {
  // Writes at frames 600, 1200 and so on; a failed write is reported but does not stop the
  // recording.
  if (recording_.Frames() % kFramesBetweenWrites == 0) Write();
}

bool SessionRecording::Finish() { return Write(); }

// Through a file beside it, renamed over the old one: a reader never sees half a script.
bool SessionRecording::Write() const {
  const std::string part = path_ + ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  out << recording_.Text();
  out.close();
  if (out && std::rename(part.c_str(), path_.c_str()) == 0) return true;
  // On failure only the partial file is removed.
  std::remove(part.c_str());
  std::fprintf(stderr, "beeyard: %s: the recording could not be written\n", path_.c_str());
  return false;
}

}  // namespace app
