// The waits a sender takes from a service's answer: which answers are tried again, and how
// a Retry-After header (seconds or a date) stretches the wait, within the longest one.
#include "platform/clients/retry_after.h"

#include <gtest/gtest.h>

#include "platform/clients/batch_outcome.h"

namespace {

// Sun, 06 Nov 1994 08:49:37 GMT
constexpr std::time_t kNow = 784111777;

TEST(RetryAfter, ReadsSecondsAndTheThreeDateForms) {
  struct Case {
    const char* value;
    std::optional<long> ms;
  };
  const Case cases[] = {
      {"60", 60000},
      {" 0 ", 0},
      {"120\t", 120000},
      {"99999999999999999999", 24L * 60 * 60 * 1000},  // a day at most, whatever the digits
      {"Sun, 06 Nov 1994 08:50:37 GMT", 60000},
      {"Sunday, 06-Nov-94 08:50:37 GMT", 60000},
      {"Sun Nov  6 08:50:37 1994", 60000},
      {"Mon, 07 Nov 1994 08:49:37 GMT", 24L * 60 * 60 * 1000},
      {"Sun, 06 Nov 1994 08:00:00 GMT", 0},  // gone by: no wait
      {"", std::nullopt},
      {"-5", std::nullopt},
      {"1.5", std::nullopt},
      {"soon", std::nullopt},
      {"Sun, 06 Nov 1994 08:50:37", std::nullopt},
      {"Sun, 06 Nov 1994 08:50:37 GMT and more", std::nullopt},
      {"Sun, 06 Foo 1994 08:50:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 25:50:37 GMT", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::RetryAfterMs(c.value, kNow), c.ms) << '"' << c.value << '"';
  }
}

TEST(RetryAfter, OnlyNoAnswerOrABusyOrDownServiceIsTriedAgainAndNotBeforeItAsks) {
  engine::ClientTimings timings;  // first retry 2 s, longest 300 s
  struct Case {
    long status;
    const char* retryAfter;
    long retryMs;  // 0: dropped for good
  };
  const Case cases[] = {
      {0, "", 2000},        {429, "", 2000},    {502, "", 2000},  {503, "", 2000},
      {504, "", 2000},      {503, "60", 60000}, {429, "1", 2000}, {503, "3600", 300000},
      {503, "never", 2000}, {500, "60", 0},     {501, "", 0},     {408, "", 0},
      {301, "60", 0},       {304, "", 0},       {400, "", 0},     {401, "", 0},
  };
  for (const Case& c : cases) {
    engine::HttpAnswer answer;
    answer.status = c.status;
    answer.retryAfter = c.retryAfter;
    // The jitter's draw of 1 takes the whole backoff wait: 2 s after a first failure.
    engine::BatchOutcome outcome = engine::JudgeAnswer(answer, 3, 1, timings, 1.0);
    SCOPED_TRACE(std::to_string(c.status) + " Retry-After: " + c.retryAfter);
    EXPECT_EQ(outcome.retryMs, c.retryMs);
    EXPECT_EQ(outcome.remove, c.retryMs == 0);
    EXPECT_EQ(outcome.refused, c.retryMs == 0);
  }
}

}  // namespace
