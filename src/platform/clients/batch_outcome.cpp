/*
 * Sorts the answer to one batch into three outcomes: delivered, refused, or to be tried again. The
 * first two remove the batch, and a refusal also ends sending for the session. It only fills in a
 * BatchOutcome; acting on it is left to the caller.
 */
#include "platform/clients/batch_outcome.h"

#include "platform/clients/retry_delay.h"

namespace engine {
namespace {

std::string Records(size_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

}  // namespace

BatchOutcome JudgeAnswer(const HttpAnswer& answer, size_t records, int failures, const ClientTimings& timings,
                         double random01) {
  BatchOutcome outcome;
  if (answer.Delivered()) {
    outcome.remove = true;
    outcome.note = Records(records) + " delivered";
  } else if (answer.Refused()) {
    outcome.remove = true;
    outcome.refused = true;
    outcome.warning = true;
    outcome.note = answer.Failure() + "; " + Records(records) +
                   " dropped, nothing more is sent this session (is the API key right?)";
  } else {
    // Set before the note, which quotes it; remove stays false, so the batch keeps its place.
    outcome.retryMs = RetryDelayMs(failures, timings, random01);
    outcome.note =
        answer.Failure() + "; " + Records(records) + " wait, next try in " + std::to_string(outcome.retryMs) + " ms";
  }
  return outcome;
}

}  // namespace engine
