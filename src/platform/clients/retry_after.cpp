/*
 * Turns a Retry-After value into a wait by trying the plain number first and the date only if that
 * fails. Both paths meet as whole seconds, already held between zero and a day, and become
 * milliseconds in one last step. A date goes through text matching, range checks and conversion to
 * UTC seconds before `now` is subtracted.
 */
#include "platform/clients/retry_after.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace engine {
namespace {

constexpr long kLongestAskSeconds = 24 * 60 * 60;

std::string_view Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<long> Seconds(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  long seconds = 0;
  // Capping at every digit keeps the sum from overflowing: it never passes 86400 * 10 + 9, however
  // many digits come.
  for (char digit : text) seconds = std::min(kLongestAskSeconds, seconds * 10 + (digit - '0'));
  return seconds;
}

int MonthNumber(const char* name) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int month = 0; month < 12; ++month) {
    if (std::string_view(name) == kMonths[month]) return month;
  }
  return -1;
}

// Reads the whole of `text` as `format` into six fields: whether it all matched.
template <typename... Fields>
bool ReadWhole(const std::string& text, const char* format, Fields*... fields) {
  // %n adds nothing to sscanf's count and is stored only once all before it has matched, so -1
  // remains when a trailing GMT is missing.
  int used = -1;
  int read = std::sscanf(text.c_str(), format, fields..., &used);
  return read == 6 && used == static_cast<int>(text.size());
}

// The three forms a date may come in: "Sun, 06 Nov 1994 08:49:37 GMT" (the one servers
// send now), "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994".
std::optional<std::tm> ReadDate(const std::string& text, char (&month)[4]) {
  std::tm at{};
  if (ReadWhole(text, "%*3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n", &at.tm_mday, &month[0], &at.tm_year,
                &at.tm_hour, &at.tm_min, &at.tm_sec)) {
    return at;
  }
  if (ReadWhole(text, "%*[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d GMT%n", &at.tm_mday, &month[0], &at.tm_year,
                &at.tm_hour, &at.tm_min, &at.tm_sec)) {
    // 94 becomes 1994, 69 becomes 2069.
    at.tm_year += at.tm_year < 70 ? 2000 : 1900;
    return at;
  }
  if (ReadWhole(text, "%*3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", &month[0], &at.tm_mday, &at.tm_hour, &at.tm_min,
                &at.tm_sec, &at.tm_year)) {
    return at;
  }
  return std::nullopt;
}

std::optional<std::time_t> HttpDate(std::string_view text) {
  char month[4] = "";
  std::optional<std::tm> at = ReadDate(std::string(text), month);
  if (!at) return std::nullopt;
  at->tm_mon = MonthNumber(month);
  // Second 60 is let through for a leap second; the year is still the full one here.
  if (at->tm_mon < 0 || at->tm_mday < 1 || at->tm_mday > 31 || at->tm_hour > 23 || at->tm_min > 59 || at->tm_sec > 60 ||
      at->tm_year < 1970) {
    return std::nullopt;
  }
  at->tm_year -= 1900;
  // timegm reads the fields as UTC, where mktime would shift them by the local zone.
  return timegm(&*at);
}

}  // namespace

std::optional<long> RetryAfterMs(std::string_view value, std::time_t now) {
  value = Trimmed(value);
  std::optional<long> seconds = Seconds(value);
  if (!seconds) {
    std::optional<std::time_t> date = HttpDate(value);
    if (!date) return std::nullopt;
    // Clamped before the cast, so a far date cannot overflow a narrower long.
    seconds = static_cast<long>(std::clamp<std::time_t>(*date - now, 0, kLongestAskSeconds));
  }
  return *seconds * 1000;
}

}  // namespace engine
