#pragma once
#include "platform/private_header.h"
// The clients' random ids: an install's, a session's, a record's. Each is drawn from the
// system's source of randomness and says nothing about the player or the machine.
#include <string>

namespace engine {

// `words` times 32 random bits as lower-case hex digits, eight to a word.
std::string RandomHexId(int words);

}  // namespace engine
