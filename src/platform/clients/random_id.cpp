/*
 * Appends one zero-padded draw per word, so the length is eight times `words`, or zero when
 * `words` is not positive.
 */
#include "platform/clients/random_id.h"

#include <cstdio>
#include <random>

namespace engine {

std::string RandomHexId(int words) {
  std::random_device random;
  std::string id;
  char word[9];
  for (int i = 0; i < words; ++i) {
    std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(random()));
    id += word;
  }
  return id;
}

}  // namespace engine
