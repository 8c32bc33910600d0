#pragma once
#include "platform/private_header.h"
// How long a client waits before it tries a server again.
#include <algorithm>
#include <cmath>

#include "platform/clients/client_settings.h"

namespace engine {

// The wait before the retry after `failures` failed tries in a row (1 or more): the first
// retry time, doubled for each earlier failure, at most the longest; then a random share
// of it between a half and the whole (`random01` in [0, 1]), so that the games that lost
// one server do not all come back to it at the same moment.
inline long RetryDelayMs(int failures, const ClientTimings& timings, double random01) {
  double nominal = static_cast<double>(timings.firstRetryMs) * std::ldexp(1.0, std::min(failures, 31) - 1);
  nominal = std::min(nominal, static_cast<double>(timings.longestRetryMs));
  return static_cast<long>(nominal * (0.5 + 0.5 * std::clamp(random01, 0.0, 1.0)));
}

}  // namespace engine
