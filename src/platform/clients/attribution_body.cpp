#include <nlohmann/json.hpp>

#include "platform/clients/attribution_client.h"
#include "platform/clients/attribution_exchange.h"
#include "platform/clients/clients_session.h"
#include "platform/clients/frame_answers.h"
#include "platform/clients/otlp_logs.h"
#include "platform/clients/random_id.h"

namespace engine {
namespace {

// The install id of earlier builds, which kept it here rather than in the save.
constexpr const char* kInstallId = "install.id";
// The install id whose install record the service has taken, or refused for good (earlier
// builds wrote "1", for the id beside it).
constexpr const char* kInstallReported = "install.reported";

// The save's install; without one (the client used on its own), the outbox keeps its own id.
Install InstallToReport(Outbox& outbox) {
  Install install = CurrentInstall();
  if (!install.id.empty()) return install;
  std::optional<std::string> id = outbox.Fact(kInstallId);
  if (!id) {
    id = RandomHexId(4);  // 128 bits
    outbox.SetFact(kInstallId, *id);
  }
  return {*id, 0};
}

// Empty when the service took the post: a 2xx whose text is a JSON object. Anything else
// (a captive portal's page answered with 200, say) is what went wrong.
std::string AnswerFailure(const HttpAnswer& answer) {
  if (!answer.Delivered()) return answer.Failure();
  bool anObject = nlohmann::json::parse(answer.body, nullptr, false).is_object();
  return anObject ? "" : "the service's answer is not a JSON object";
}

// Both strings are moved into the closure because it runs later, when the caller's locals are
// gone.
void Answer(std::string callback, std::string text) {
  PostToFrame([callback = std::move(callback), text = std::move(text)] { AttributionClient::Deliver(callback, text); });
}

}  // namespace

HttpRequest AttributionRequest(const AttributionPost& post, const AttributionExchange& exchange) {
  nlohmann::json campaign = nlohmann::json::object();
  for (const auto& parameter : exchange.campaign) campaign[parameter.first] = parameter.second;
  nlohmann::json body = {{"event", post.event},        {"install_id", post.installId}, {"app_id", exchange.appId},
                         {"platform", PlatformName()}, {"version", GameVersion()},     {"campaign", campaign}};
  if (post.installTimeUnixNano > 0) body["install_time_unix_ms"] = post.installTimeUnixNano / 1000000;
  return {exchange.url,
          {exchange.keyHeader},
          body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
          exchange.timings.timeoutMs};
}

AttributionPost PlanAttribution(Outbox& outbox, const AttributionExchange& exchange) {
  Install install = InstallToReport(outbox);
  std::optional<std::string> reported = outbox.Fact(kInstallReported);
  bool taken = reported == install.id || (reported == "1" && outbox.Fact(kInstallId) == install.id);
  if (!taken) return {"install", install.id, install.timeUnixNano};
  if (!exchange.campaign.empty()) return {"app_open", install.id, install.timeUnixNano};
  return {};
}

void AnswerAttribution(const AttributionPost& post, const HttpAnswer& answer, Outbox& outbox) {
  bool install = std::string_view(post.event) == "install";
  std::string failure = AnswerFailure(answer);
  // Until the service has it, every launch posts the install record again; but not after
  // a refusal that the same record would get again (a 4xx, a 500). A 2xx that is not the
  // service's answer (a captive portal's page) is no refusal: the record stays unsent.
  bool refused = !answer.Delivered() && !answer.Retryable();
  if (install && (failure.empty() || refused)) outbox.SetFact(kInstallReported, post.installId);
  if (failure.empty()) {
    Answer(install ? "onConversionDataSuccess" : "onAppOpenAttribution", answer.body);
  } else {
    Answer(install ? "onConversionDataFail" : "onAppOpenAttributionFailure",
           std::string(install ? "the install record" : "the app open") + " was not delivered: " + failure);
  }
}

}  // namespace engine
