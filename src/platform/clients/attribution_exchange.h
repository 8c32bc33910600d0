#pragma once
#include "platform/private_header.h"
// The attribution client's one exchange per launch, away from the frame. On the first
// launch it makes the install's anonymous id and posts the install record; a launch after
// the install was reported posts an app open, but only when it came with campaign
// parameters. The service's answer, or what went wrong, reaches the game through the
// callback of that name, on the frame thread (AttributionClient::Deliver).
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/clients/client_settings.h"
#include "platform/clients/http_post.h"
#include "platform/clients/outbox.h"

namespace engine {

using CampaignParameters = std::vector<std::pair<std::string, std::string>>;

struct AttributionExchange {
  std::string url;
  std::string keyHeader;  // the request header that carries the developer key
  std::string appId;
  CampaignParameters campaign;
  ClientTimings timings;
};

void StartAttributionExchange(AttributionExchange exchange);
// Waits for an exchange under way until `deadline`; its answer then comes no more.
void StopAttributionExchange(std::chrono::steady_clock::time_point deadline);
void CancelAttributionExchange();

// The campaign parameters this launch came with: in the web build the page address's
// utm_* parameters; none on the desktop.
CampaignParameters LaunchCampaign();

// The post this launch makes, once the outbox is read: the install record on the first
// launch (its anonymous id, 32 random hex digits, made and kept then) and until the service has taken it; else an app
// open when the launch came with campaign parameters; else none (no event).
struct AttributionPost {
  const char* event = nullptr;
  std::string installId;
  int64_t installTimeUnixNano = 0;
};
AttributionPost PlanAttribution(Outbox& outbox, const AttributionExchange& exchange);
// The request that makes the post: the install record ("install") or the app open
// ("app_open") as its JSON body, the developer key in its header.
HttpRequest AttributionRequest(const AttributionPost& post, const AttributionExchange& exchange);
// Hands the service's answer, or what went wrong, to the callback of its name with the
// frame's next answers. The service took the post only when it answered 2xx with a JSON
// object; then a taken install record is marked reported. Any other answer is a failure.
void AnswerAttribution(const AttributionPost& post, const HttpAnswer& answer, Outbox& outbox);

}  // namespace engine
