#pragma once
#include "platform/private_header.h"
// What a sender makes of the answer to one batch, the same on every platform.
#include <string>

#include "platform/clients/client_settings.h"
#include "platform/clients/http_post.h"

namespace engine {

struct BatchOutcome {
  bool remove = false;   // the batch leaves the outbox (delivered, or refused for good)
  bool refused = false;  // nothing more is sent this session
  long retryMs = 0;      // more than 0: the batch is tried again after this wait (the
                         // service's Retry-After at least, within the longest retry wait)
  bool warning = false;  // the note is a warning, not one of the client's verbose lines
  std::string note;
};

// `failures`: failed tries of this batch in a row, this one included when it failed;
// `random01` the jitter's draw in [0, 1]. Only a retryable failure (HttpAnswer::Retryable)
// is tried again; any other refuses the batch for good.
BatchOutcome JudgeAnswer(const HttpAnswer& answer, size_t records, int failures, const ClientTimings& timings,
                         double random01);

}  // namespace engine
