#pragma once
#include "platform/private_header.h"
// Looks a host's name up for one request, on a thread of its own that nothing waits for:
// a name server that never answers then holds neither the request beyond its time nor the
// game's exit. (The HTTP library waits for a lookup of its own to end when a request is
// given up, however long the name server stays silent.)
#include <atomic>
#include <chrono>
#include <string>

#include "platform/core/result.h"

namespace engine {

// The addresses of `host` (numeric, separated by commas, IPv6 ones in brackets), waited for
// until `deadline` or until `cancel` turns true; a lookup left behind ends on its own. A
// failure says why there are none, for a log line.
Result<std::string> LookUpHost(const std::string& host, std::chrono::steady_clock::time_point deadline,
                               const std::atomic<bool>& cancel);

}  // namespace engine
