#pragma once
#include "platform/private_header.h"
// What the analytics records say of the system the game runs on, as OpenTelemetry names it:
// the desktop's os.type and os.version, the browser's browser.* facts. Nothing that tells
// one player or device from another.
#include <string>

namespace engine {

// A JSON object of attribute names and values (text, truths, lists of texts).
std::string SystemFactsJson();

}  // namespace engine
