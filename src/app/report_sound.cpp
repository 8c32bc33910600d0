#include "app/report_sections.h"
#include "platform/audio/audio.h"

namespace app {
namespace {

// What the player heard: each sound handed to the device, by name, and whether the music
// plays. A run without a device (headless, --mute, a screenshot) heard nothing and has no
// such section (the report stays as it was there).
void ReportSound(engine::Scene&, engine::Report& report) {
  if (!engine::Audio::IsOpen()) return;
  for (size_t i = 0; i < engine::kSoundCount; ++i) {
    const auto sound = static_cast<engine::Sound>(i);
    report.Set(std::string("sound.played.") + engine::SoundName(sound), engine::Sounds::Played(sound));
  }
  report.Set("sound.music_playing", engine::Sounds::MusicPlaying());
}

}  // namespace

BEEYARD_REPORT_SECTION(sound, ReportSound);

}  // namespace app
