#pragma once
// Sound effects and music for game code: `Sounds::Play(Sound::Coin)`. The program opens
// the audio device once at start-up in window mode; headless runs and --mute never open
// it, and then nothing plays.
#include "platform/audio/sound.h"

namespace engine {

class Audio {
 public:
  // Makes every sound and opens the default output device; `muted` opens nothing. True
  // when sound will be heard; without a usable device one warning says why and the game
  // plays on silently.
  static bool Open(bool muted);
  // Stops the device and lets go of the sounds. Call before SDL is shut down.
  static void Close();
  static bool IsOpen();
};

// Sound for as long as it lives: opens in its constructor, closes in its destructor.
class AudioScope {
 public:
  explicit AudioScope(bool muted) { Audio::Open(muted); }
  ~AudioScope() { Audio::Close(); }
  AudioScope(const AudioScope&) = delete;
  AudioScope& operator=(const AudioScope&) = delete;
};

class Sounds {
 public:
  // Starts `sound` with the next audio buffer. Cheap and allocation-free; game thread only.
  // Nothing while sound is switched off.
  static void Play(Sound sound);
  // The player's sound switch (on at start): off silences the music too.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  // The player's music switch (on at start): the loop plays while both switches are on.
  static void SetMusicEnabled(bool enabled);
  static bool MusicEnabled();
  // The device is playing the music now.
  static bool MusicPlaying();
  // How often `sound` was handed to the device since the start: what was heard.
  static int Played(Sound sound);

 private:
  friend class Audio;
  static void Count(Sound sound);
  // Tells the device's mixer whether the music is to play (each backend has its own).
  static void ApplySwitches();
};

}  // namespace engine
