#pragma once
#include "platform/private_header.h"
// Text from outside the game (a server's answer, an error the network gave, a crash
// report's lines) reaches the log only through here: a server must not be able to start a
// line of its own, forge a warning, or send escape sequences to the player's terminal.
#include <string>
#include <string_view>

namespace engine {

// `text` for a log line: line breaks, tabs and other control characters (C0, DEL, C1,
// U+2028 and U+2029) written as escapes ("\n", "\r", "\t", "\x1b", "\u0085"), and every
// byte that is not part of valid UTF-8 as "\xNN". Other text is kept as it is.
std::string LoggableText(std::string_view text);

}  // namespace engine
