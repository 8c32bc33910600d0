#pragma once
// The game's sound effects and its music loop. Each is made at start-up from tones, noise
// and envelopes; no sound files ship with the game.
#include <cstddef>
#include <cstdint>

namespace engine {

enum class Sound : uint8_t {
  Plant,      // a seed pressed into soft ground
  Water,      // a splash with a few bubbles
  Buzz,       // a bee's wings
  Scrape,     // the tool grinding over the comb
  Coin,       // a coin collected
  Purchase,   // something bought: a bee or a tool upgrade
  JarFilled,  // a jar of honey set down, full
  JarPickup,  // a jar lifted off the ground
};

inline constexpr size_t kSoundCount = 8;

const char* SoundName(Sound sound);

}  // namespace engine
