#include "platform/audio/audio.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/core/library_log.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr Uint16 kBufferFrames = 512;  // about 12 ms: short enough that sounds follow the action

// Closing comes first, so the audio thread has stopped before the mixer goes.
struct Device {
  ~Device() {
    if (id) SDL_CloseAudioDevice(id);
  }
  SDL_AudioDeviceID id = 0;
  std::unique_ptr<Mixer> mixer;
};

std::unique_ptr<Device> gDevice;

void MixInto(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

bool SoundOff(const char* why) {
  WriteLibraryLines();  // what the sound library said first
  LogWarning(std::string("sound is off: ") + why);
  return false;
}

}  // namespace

bool Audio::Open(bool muted) {
  if (muted || gDevice) return gDevice != nullptr;
  RouteLibraryLines();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SoundOff(SDL_GetError());
  auto device = std::make_unique<Device>();
  device->mixer = MakeSoundMixer(kSampleRate);
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = MixInto;
  wanted.userdata = device->mixer.get();
  // No changes allowed: SDL converts our mono floats to whatever the device plays.
  device->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device->id == 0) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return SoundOff(why.c_str());
  }
  SDL_PauseAudioDevice(device->id, 0);
  gDevice = std::move(device);
  Sounds::ApplySwitches();
  WriteLibraryLines();
  return true;
}

void Audio::Close() {
  if (!gDevice) return;
  gDevice.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::IsOpen() { return gDevice != nullptr; }

void Sounds::Play(Sound sound) {
  if (Enabled() && gDevice && gDevice->mixer->Request(sound)) Count(sound);
}

void Sounds::ApplySwitches() {
  if (gDevice) gDevice->mixer->SetMusicOn(Enabled() && MusicEnabled());
}

}  // namespace engine
