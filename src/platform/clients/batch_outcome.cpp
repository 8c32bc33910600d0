#include "platform/clients/batch_outcome.h"

#include <algorithm>
#include <ctime>

#include "platform/clients/retry_after.h"
#include "platform/clients/retry_delay.h"

namespace engine {
namespace {

std::string Records(size_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

// The backoff's wait, or longer when the service asked for longer, but never beyond the
// longest wait: a service's ask of an hour must not keep the records for an hour.
long RetryWaitMs(const HttpAnswer& answer, int failures, const ClientTimings& timings, double random01) {
  long wait = RetryDelayMs(failures, timings, random01);
  std::optional<long> asked = RetryAfterMs(answer.retryAfter, std::time(nullptr));
  return asked ? std::max(wait, std::min(*asked, timings.longestRetryMs)) : wait;
}

}  // namespace

BatchOutcome JudgeAnswer(const HttpAnswer& answer, size_t records, int failures, const ClientTimings& timings,
                         double random01) {
  BatchOutcome outcome;
  if (answer.Delivered()) {
    outcome.remove = true;
    outcome.note = Records(records) + " delivered";
  } else if (!answer.Retryable()) {
    bool keyRefused = answer.status >= 400 && answer.status < 500;
    outcome.remove = true;
    outcome.refused = true;
    outcome.warning = true;
    outcome.note = answer.Failure() + "; " + Records(records) + " dropped, nothing more is sent this session" +
                   (keyRefused ? " (is the API key right?)" : "");
  } else {
    outcome.retryMs = RetryWaitMs(answer, failures, timings, random01);
    outcome.note =
        answer.Failure() + "; " + Records(records) + " wait, next try in " + std::to_string(outcome.retryMs) + " ms";
  }
  return outcome;
}

}  // namespace engine
