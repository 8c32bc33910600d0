#pragma once
#include "platform/private_header.h"
// The wait a busy service asks for in an answer's Retry-After header.
#include <ctime>
#include <optional>
#include <string_view>

namespace engine {

// The wait `value` asks for, in milliseconds from `now` (seconds since 1970, UTC): a number
// of seconds, or an HTTP date in any of its three forms (a date gone by asks for no wait).
// At most a day: longer asks are no different to a caller that waits less anyway. None
// when the value is neither form.
std::optional<long> RetryAfterMs(std::string_view value, std::time_t now);

}  // namespace engine
