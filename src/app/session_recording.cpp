#include "app/session_recording.h"

#include "platform/core/regular_file.h"
#include "platform/core/screen.h"

namespace app {
namespace {

constexpr long kFramesBetweenWrites = 600;

}  // namespace

std::unique_ptr<SessionRecording> SessionRecording::Start(const std::string& path, GameSession& session,
                                                          uint64_t seed) {
  std::unique_ptr<SessionRecording> recording(new SessionRecording(path, session, seed));
  if (!recording->Open() || !recording->Append()) return nullptr;
  session.Record(&recording->recording_);
  return recording;
}

SessionRecording::SessionRecording(const std::string& path, GameSession& session, uint64_t seed)
    : path_(path), session_(session), recording_(seed, {engine::Screen::width(), engine::Screen::height()}) {}

SessionRecording::~SessionRecording() {
  session_.Record(nullptr);
  if (file_) std::fclose(file_);
}

bool SessionRecording::Open() {
  // Only a regular file (or a new one) is written: a pipe made at the path since the
  // command line was checked is neither waited on nor written, a device never replaced.
  engine::Result<std::FILE*> stream = engine::CreateRegularFileStream(path_);
  if (!stream) {
    std::fprintf(stderr, "beeyard: %s: the recording could not be written: %s\n", path_.c_str(),
                 stream.Error().c_str());
    return false;
  }
  file_ = *stream;
  // Unbuffered: what fwrite says it wrote is in the file, so the file is always the
  // script's beginning and a refused part can be tried again whole.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

void SessionRecording::AfterFrame() {
  if (recording_.Frames() % kFramesBetweenWrites == 0) Append();
}

bool SessionRecording::Finish() { return Append(); }

bool SessionRecording::Append() {
  unwritten_ += recording_.TakeLines();
  const size_t written = std::fwrite(unwritten_.data(), 1, unwritten_.size(), file_);
  unwritten_.erase(0, written);
  if (unwritten_.empty()) return true;
  std::clearerr(file_);
  std::fprintf(stderr, "beeyard: %s: the recording could not be written\n", path_.c_str());
  return false;
}

}  // namespace app
