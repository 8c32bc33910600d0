/*
 * Owns the C string the external function returns and frees it once copied; null gives an empty
 * JSON object.
 */
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/clients/system_facts.h"

extern "C" char* beeyard_browser_facts();

namespace engine {

std::string SystemFactsJson() {
  std::unique_ptr<char, decltype(&std::free)> facts(beeyard_browser_facts(), &std::free);
  return facts ? facts.get() : "{}";
}

}  // namespace engine
