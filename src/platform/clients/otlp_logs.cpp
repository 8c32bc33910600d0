/*
 * Builds the JSON text that carries the client's log records to a collector. OtlpLogRecord turns
 * one event into a record's text, which can be stored; OtlpLogsBody later parses a batch of such
 * texts and nests them in resourceLogs, scopeLogs and logRecords, with the attributes of the
 * running game and its system around them. The two ValueOf overloads wrap plain values in the
 * typed form that both need.
 */
#include "platform/clients/otlp_logs.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/clients/random_id.h"
#include "platform/clients/system_facts.h"

namespace engine {
namespace {

using nlohmann::json;

json TextAttribute(const std::string& key, const std::string& value) {
  return {{"key", key}, {"value", {{"stringValue", value}}}};
}

// OTLP's JSON form: a 64-bit whole number travels as decimal text.
json ValueOf(const LogValue& value) {
  if (const auto* text = std::get_if<std::string>(&value.value)) return {{"stringValue", *text}};
  if (const auto* whole = std::get_if<int64_t>(&value.value)) return {{"intValue", std::to_string(*whole)}};
  return {{"doubleValue", std::get<double>(value.value)}};
}

// A fact of the system as JSON (text, a truth, a number or a list of texts) as an OTLP value.
json ValueOf(const json& fact) {
  if (fact.is_boolean()) return {{"boolValue", fact.get<bool>()}};
  // Whole numbers are tested before is_number, which is true for them as well: 5 becomes an
  // intValue "5", 5.5 a doubleValue.
  if (fact.is_number_integer()) return {{"intValue", std::to_string(fact.get<int64_t>())}};
  if (fact.is_number()) return {{"doubleValue", fact.get<double>()}};
  if (fact.is_array()) {
    json values = json::array();
    for (const json& item : fact) values.push_back(ValueOf(item));
    return {{"arrayValue", {{"values", values}}}};
  }
  // What is left is text, null or an object; the last two are kept as their JSON text, so null
  // becomes "null".
  return {{"stringValue", fact.is_string() ? fact.get<std::string>() : fact.dump()}};
}

json ResourceAttributes() {
  // One id for each launch: the records of a batch were sent by this one.
  static const std::string instanceId = RandomHexId(4);
  json list = json::array({TextAttribute("service.name", "beeyard"), TextAttribute("service.version", GameVersion()),
                           TextAttribute("service.instance.id", instanceId)});
  // With exceptions off, unreadable facts come back as a discarded value, which is no object; the
  // batch then goes with the three service attributes alone.
  json facts = json::parse(SystemFactsJson(), nullptr, false);
  if (!facts.is_object()) return list;
  for (const auto& [key, fact] : facts.items()) list.push_back({{"key", key}, {"value", ValueOf(fact)}});
  return list;
}

const char* SeverityText(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Warn: return "WARN";
    case LogSeverity::Fatal: return "FATAL";
    case LogSeverity::Info: break;
  }
  return "INFO";
}

}  // namespace

const char* GameVersion() { return BEEYARD_VERSION; }

const char* PlatformName() {
#ifdef __EMSCRIPTEN__
  return "web";
#else
  return "linux";
#endif
}

std::string GameUserAgent() { return std::string("beeyard/") + GameVersion() + " (" + PlatformName() + ")"; }

std::string OtlpLogRecord(const std::string& eventName, const LogAttributes& attributes, LogSeverity severity,
                          int64_t timeUnixNano) {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // 64-bit nanoseconds travel as decimal text in OTLP's JSON mapping.
  std::string observed = std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  json list = json::array({TextAttribute("log.record.uid", RandomHexId(4))});
  for (const auto& [key, value] : attributes) list.push_back({{"key", key}, {"value", ValueOf(value)}});
  // A time of 0 or less takes the observed time, so both fields then hold the same text.
  json record = {{"timeUnixNano", timeUnixNano > 0 ? std::to_string(timeUnixNano) : observed},
                 {"observedTimeUnixNano", observed},
                 {"severityNumber", static_cast<int>(severity)},
                 {"severityText", SeverityText(severity)},
                 {"body", {{"stringValue", eventName}}},
                 {"eventName", eventName},
                 {"attributes", list}};
  // The default error handler would throw on text that is not valid UTF-8.
  return record.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string OtlpLogsBody(const std::vector<std::string>& records) {
  json logRecords = json::array();
  for (const std::string& record : records) {
    json parsed = json::parse(record, nullptr, false);
    // A text that does not parse is left out, so one damaged record does not hold back the rest of
    // its batch.
    if (!parsed.is_discarded()) logRecords.push_back(std::move(parsed));
  }
  json resource = {{"attributes", ResourceAttributes()}};
  json scope = {{"scope", {{"name", "beeyard.analytics"}, {"version", GameVersion()}}}, {"logRecords", logRecords}};
  json body = {{"resourceLogs", json::array({{{"resource", resource}, {"scopeLogs", json::array({scope})}}})}};
  return body.dump();
}

std::string OtlpLogsUrl(const std::string& endpoint) {
  constexpr std::string_view kPath = "/v1/logs";
  std::string url = endpoint;
  // The size is compared first, as the subtraction would wrap for an endpoint shorter than the 8
  // characters of kPath. "host/v1/logs" comes back as it is; "host//" loses both slashes below and
  // becomes "host/v1/logs".
  if (url.size() >= kPath.size() && url.compare(url.size() - kPath.size(), kPath.size(), kPath) == 0) return url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + std::string(kPath);
}

}  // namespace engine
