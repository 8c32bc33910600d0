// The web's exchange: it waits on browser timers for the outbox (IndexedDB) to be read,
// then posts with fetch; the answer comes between frames.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/clients/attribution_exchange.h"
#include "platform/clients/clients_session.h"
#include "platform/clients/http_post.h"
#include "platform/core/log.h"

// The returned string belongs to the caller, which releases it with free.
extern "C" char* beeyard_campaign();

namespace engine {
namespace {

constexpr double kOutboxPollMs = 50;
// Current holds the lasting strong reference; timers and the fetch callback keep weak ones, so
// dropping Current makes them do nothing when they fire.
struct Running {
  AttributionExchange exchange;
  bool cancelled = false;
};

std::shared_ptr<Running>& Current() {
  static std::shared_ptr<Running> current;
  return current;
}

// Runs only once WaitForOutbox has found the outbox ready.
void Exchange(const std::shared_ptr<Running>& running) {
  std::string warning;
  std::shared_ptr<Outbox> outbox = OpenClientsOutbox(warning);
  if (!warning.empty()) LogWarning("attribution client: " + warning);
  const AttributionExchange& exchange = running->exchange;
  AttributionPost post = PlanAttribution(*outbox, exchange);
  if (!post.event) return;
  HttpRequest request = AttributionRequest(post, exchange);
  std::weak_ptr<Running> alive = running;
  // The closure shares ownership of the outbox, so it is still there to be marked when the answer
  // arrives long after this function has returned.
  PostInBackground(request, [alive, post, outbox](const HttpAnswer& answer) {
    std::shared_ptr<Running> still = alive.lock();
    if (still && !still->cancelled) AnswerAttribution(post, answer, *outbox);
  });
}

// The timer passes only a void pointer, so the weak pointer travels in a heap holder. Each call
// owns its holder and frees it on every path, so a holder must not be used twice.
void WaitForOutbox(void* holder) {
  std::unique_ptr<std::weak_ptr<Running>> weak(static_cast<std::weak_ptr<Running>*>(holder));
  std::shared_ptr<Running> running = weak->lock();
  if (!running || running->cancelled) return;
  if (!OutboxReady(ClientsOutboxPath())) {
    // Waits again with a fresh holder: an outbox ready after 120 ms is noticed by the check at
    // about 150 ms.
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
  // The first check happens within this call, so an outbox that is ready already is posted from
  // without a timer.
  WaitForOutbox(new std::weak_ptr<Running>(Current()));
}

// A page does not wait: an answer still on its way is simply not delivered.
void StopAttributionExchange(std::chrono::steady_clock::time_point) { CancelAttributionExchange(); }

void CancelAttributionExchange() {
  // The flag is set as well as the reference dropped, because another strong reference may be held
  // at that moment.
  if (Current()) Current()->cancelled = true;
  Current().reset();
}

CampaignParameters LaunchCampaign() {
  char* text = beeyard_campaign();
  // With exceptions off, malformed text gives a discarded value, which is no object and so yields
  // an empty list.
  nlohmann::json campaign = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  CampaignParameters parameters;
  if (!campaign.is_object()) return parameters;
  for (const auto& item : campaign.items()) {
    // Values of other types are skipped: {"utm_source":"news","n":3} gives one pair.
    if (item.value().is_string()) parameters.emplace_back(item.key(), item.value().get<std::string>());
  }
  return parameters;
}

}  // namespace engine
