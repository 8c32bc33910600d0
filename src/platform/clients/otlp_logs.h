#pragma once
// The analytics client's records in the OpenTelemetry log format (OTLP/HTTP, JSON bodies),
// so that any OpenTelemetry collector can take them. A record is one log record; a batch
// body wraps records with the game as their resource.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// An attribute's value: text, a whole number or a number with a fraction (a duration).
struct LogValue {
  LogValue(std::string text) : value(std::move(text)) {}
  LogValue(const char* text) : value(std::string(text)) {}
  LogValue(int number) : value(static_cast<int64_t>(number)) {}
  LogValue(int64_t number) : value(number) {}
  LogValue(double number) : value(number) {}
  std::variant<std::string, int64_t, double> value;
};

using LogAttributes = std::vector<std::pair<std::string, LogValue>>;

// OpenTelemetry's severity numbers.
enum class LogSeverity : int { Info = 9, Warn = 13, Fatal = 21 };

// One log record as JSON text: its time, severity, `eventName` (also as the body), a
// log.record.uid of its own, then `attributes`. The time is `timeUnixNano`, or the moment
// it is made when 0. Text that is not valid UTF-8 has each bad byte replaced (U+FFFD): a
// record is always one a collector can read.
//
// The record is made once and kept as it is until a collector has it, so its uid stays
// the same however often it is sent: a collector drops the copies a kill sent twice.
std::string OtlpLogRecord(const std::string& eventName, const LogAttributes& attributes,
                          LogSeverity severity = LogSeverity::Info, int64_t timeUnixNano = 0);

// The request body for a batch of records made by OtlpLogRecord, with the game that sends
// them as their resource: service.name, service.version, service.instance.id (made once
// for each launch), and the system (os.type, os.version) or the browser (browser.*).
std::string OtlpLogsBody(const std::vector<std::string>& records);

// The collector's logs address for a configured endpoint: "<endpoint>/v1/logs", unless the
// endpoint already names it.
std::string OtlpLogsUrl(const std::string& endpoint);

// The game's version and the platform it runs on ("linux", "web").
const char* GameVersion();
const char* PlatformName();
// What the desktop's requests name themselves: "beeyard/<version> (linux)".
std::string GameUserAgent();

}  // namespace engine
