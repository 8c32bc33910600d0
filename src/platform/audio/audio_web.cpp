// Sound in the browser: the same mixer as on the desktop, fed to Web Audio by
// audio_web.js, which asks for each buffer from the page's thread (where the game runs
// too, so the mixer's two sides simply take turns).
#include <emscripten/emscripten.h>

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

extern "C" {
int beeyard_audio_open();
void beeyard_audio_close();
}

namespace engine {
namespace {

std::unique_ptr<Mixer> gMixer;
std::vector<float> gBuffer;
int gSampleRate = 0;
bool gMusicMade = false;

}  // namespace

bool Audio::Open(bool muted) {
  if (muted || gMixer) return gMixer != nullptr;
  int sampleRate = beeyard_audio_open();
  if (sampleRate <= 0) {
    LogWarning("sound is off: this browser offers no Web Audio");
    return false;
  }
  // The music (tens of milliseconds to make) waits for the first buffer the page plays,
  // after the player's first touch, so it does not hold up the first frame.
  gMixer = MakeSoundMixer(sampleRate, false);
  gSampleRate = sampleRate;
  gMusicMade = false;
  Sounds::ApplySwitches();
  return true;
}

void Audio::Close() {
  if (!gMixer) return;
  beeyard_audio_close();
  gMixer.reset();
}

bool Audio::IsOpen() { return gMixer != nullptr; }

void Sounds::Play(Sound sound) {
  if (Enabled() && gMixer && gMixer->Request(sound)) Count(sound);
}

void Sounds::ApplySwitches() {
  if (gMixer) gMixer->SetMusicOn(Enabled() && MusicEnabled());
}

}  // namespace engine

// Called by the page's audio node for each buffer it plays.
extern "C" EMSCRIPTEN_KEEPALIVE float* beeyard_audio_mix(int frames) {
  engine::gBuffer.resize(static_cast<size_t>(frames));
  if (engine::gMixer && !engine::gMusicMade) {
    engine::gMusicMade = true;
    engine::gMixer->SetMusic(engine::SynthesizeMusic(engine::gSampleRate));
  }
  if (engine::gMixer) engine::gMixer->Mix(engine::gBuffer.data(), frames);
  return engine::gBuffer.data();
}
