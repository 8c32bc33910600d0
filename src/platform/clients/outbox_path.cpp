/*
 * Derives the outbox's path from the save's; a bare ".db" or any other ending is kept whole.
 */
#include "platform/clients/outbox.h"

namespace engine {

std::string OutboxPathFor(const std::string& savePath) {
  std::string stem = savePath;
  if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".db") == 0) stem.resize(stem.size() - 3);
  return stem + "-outbox.db";
}

}  // namespace engine
