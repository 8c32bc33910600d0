#include "platform/clients/otlp_logs.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/clients/random_id.h"

namespace engine {
namespace {

using nlohmann::json;

json TextAttribute(const std::string& key, const std::string& value) {
  return {{"key", key}, {"value", {{"stringValue", value}}}};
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

std::string OtlpLogRecord(const std::string& eventName, const LogAttributes& attributes, LogSeverity severity,
                          int64_t timeUnixNano) {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // 64-bit nanoseconds travel as decimal text in OTLP's JSON mapping.
  std::string observed = std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  json list = json::array({TextAttribute("event.name", eventName), TextAttribute("log.record.uid", RandomHexId(4))});
  for (const auto& attribute : attributes) list.push_back(TextAttribute(attribute.first, attribute.second));
  json record = {{"timeUnixNano", timeUnixNano > 0 ? std::to_string(timeUnixNano) : observed},
                 {"observedTimeUnixNano", observed},
                 {"severityNumber", static_cast<int>(severity)},
                 {"severityText", SeverityText(severity)},
                 {"body", {{"stringValue", eventName}}},
                 {"attributes", list}};
  return record.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string OtlpLogsBody(const std::vector<std::string>& records) {
  json logRecords = json::array();
  for (const std::string& record : records) {
    json parsed = json::parse(record, nullptr, false);
    if (!parsed.is_discarded()) logRecords.push_back(std::move(parsed));
  }
  json resource = {{"attributes", json::array({TextAttribute("service.name", "beeyard"),
                                               TextAttribute("service.version", GameVersion()),
                                               TextAttribute("app.platform", PlatformName())})}};
  json scope = {{"scope", {{"name", "beeyard.analytics"}, {"version", GameVersion()}}}, {"logRecords", logRecords}};
  json body = {{"resourceLogs", json::array({{{"resource", resource}, {"scopeLogs", json::array({scope})}}})}};
  return body.dump();
}

std::string OtlpLogsUrl(const std::string& endpoint) {
  constexpr std::string_view kPath = "/v1/logs";
  std::string url = endpoint;
  if (url.size() >= kPath.size() && url.compare(url.size() - kPath.size(), kPath.size(), kPath) == 0) return url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + std::string(kPath);
}

}  // namespace engine
