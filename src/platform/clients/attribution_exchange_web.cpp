// The web's exchange: it waits on browser timers for the outbox (IndexedDB) to be read,
// then posts with fetch; the answer comes between frames.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/clients/attribution_client.h"
#include "platform/clients/attribution_exchange.h"
#include "platform/clients/clients_session.h"
#include "platform/clients/http_post.h"
#include "platform/core/log.h"

extern "C" char* beeyard_campaign();

namespace engine {
namespace {

constexpr double kOutboxPollMs = 50;
constexpr const char* kInstallId = "install.id";
constexpr const char* kInstallReported = "install.reported";

struct Running {
  AttributionExchange exchange;
  bool cancelled = false;
};

std::shared_ptr<Running>& Current() {
  static std::shared_ptr<Running> current;
  return current;
}

void Post(const std::shared_ptr<Running>& running, const char* event, const std::string& installId,
          std::function<void(const HttpAnswer&)> done) {
  const AttributionExchange& exchange = running->exchange;
  HttpRequest request{exchange.url, {exchange.keyHeader}, AttributionBody(event, installId, exchange),
                      exchange.timings.timeoutMs};
  std::weak_ptr<Running> alive = running;
  PostInBackground(request, [alive, done = std::move(done)](const HttpAnswer& answer) {
    std::shared_ptr<Running> still = alive.lock();
    if (still && !still->cancelled) done(answer);
  });
}

void Exchange(const std::shared_ptr<Running>& running) {
  std::string warning;
  std::shared_ptr<Outbox> outbox = OpenClientsOutbox(warning);
  if (!warning.empty()) LogWarning("attribution client: " + warning);
  std::optional<std::string> installId = outbox->Fact(kInstallId);
  if (!installId) {
    installId = NewInstallId();
    outbox->SetFact(kInstallId, *installId);
  }
  if (outbox->Fact(kInstallReported) != "1") {
    Post(running, "install", *installId, [outbox](const HttpAnswer& answer) {
      if (answer.Delivered()) {
        outbox->SetFact(kInstallReported, "1");
        AttributionClient::Deliver("onConversionDataSuccess", answer.body);
      } else {
        AttributionClient::Deliver("onConversionDataFail", "the install record was not delivered: " + answer.Failure());
      }
    });
  } else if (!running->exchange.campaign.empty()) {
    Post(running, "app_open", *installId, [](const HttpAnswer& answer) {
      if (answer.Delivered()) {
        AttributionClient::Deliver("onAppOpenAttribution", answer.body);
      } else {
        AttributionClient::Deliver("onAppOpenAttributionFailure", "the app open was not delivered: " + answer.Failure());
      }
    });
  }
}

void WaitForOutbox(void* holder) {
  std::unique_ptr<std::weak_ptr<Running>> weak(static_cast<std::weak_ptr<Running>*>(holder));
  std::shared_ptr<Running> running = weak->lock();
  if (!running || running->cancelled) return;
  if (!OutboxReady(ClientsOutboxPath())) {
    emscripten_set_timeout(WaitForOutbox, kOutboxPollMs, new std::weak_ptr<Running>(running));
    return;
  }
  Exchange(running);
}

}  // namespace

void StartAttributionExchange(AttributionExchange exchange) {
  CancelAttributionExchange();
  Current() = std::make_shared<Running>(Running{std::move(exchange), false});
  PreloadOutbox(ClientsOutboxPath());
  WaitForOutbox(new std::weak_ptr<Running>(Current()));
}

// A page does not wait: an answer still on its way is simply not delivered.
void StopAttributionExchange(std::chrono::steady_clock::time_point) { CancelAttributionExchange(); }

void CancelAttributionExchange() {
  if (Current()) Current()->cancelled = true;
  Current().reset();
}

CampaignParameters LaunchCampaign() {
  char* text = beeyard_campaign();
  nlohmann::json campaign = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  CampaignParameters parameters;
  if (!campaign.is_object()) return parameters;
  for (const auto& item : campaign.items()) {
    if (item.value().is_string()) parameters.emplace_back(item.key(), item.value().get<std::string>());
  }
  return parameters;
}

}  // namespace engine
