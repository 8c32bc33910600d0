// The desktop's exchange: one worker thread, the outbox's facts for the install's id and
// whether the install was reported, and a blocking POST.
#include "platform/clients/attribution_exchange.h"

#include <memory>

#include "platform/clients/attribution_client.h"
#include "platform/clients/clients_session.h"
#include "platform/clients/frame_answers.h"
#include "platform/clients/http_post.h"
#include "platform/clients/worker_thread.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr const char* kInstallId = "install.id";
constexpr const char* kInstallReported = "install.reported";

std::unique_ptr<WorkerThread>& Worker() {
  static std::unique_ptr<WorkerThread> worker;
  return worker;
}

void Answer(std::string callback, std::string text) {
  PostToFrame([callback = std::move(callback), text = std::move(text)] { AttributionClient::Deliver(callback, text); });
}

HttpAnswer Post(const AttributionExchange& exchange, const char* event, const std::string& installId,
                const std::atomic<bool>& giveUp) {
  HttpRequest request{exchange.url, {exchange.keyHeader}, AttributionBody(event, installId, exchange),
                      exchange.timings.timeoutMs};
  return PostAndWait(request, giveUp);
}

void Exchange(const AttributionExchange& exchange, const std::atomic<bool>& giveUp) {
  std::string warning;
  std::shared_ptr<Outbox> outbox = OpenClientsOutbox(warning);
  if (!warning.empty()) PostToFrame([warning] { LogWarning("attribution client: " + warning); });
  std::optional<std::string> installId = outbox->Fact(kInstallId);
  if (!installId) {
    installId = NewInstallId();
    outbox->SetFact(kInstallId, *installId);
  }
  if (outbox->Fact(kInstallReported) != "1") {
    HttpAnswer answer = Post(exchange, "install", *installId, giveUp);
    if (giveUp) return;
    if (answer.Delivered()) {
      outbox->SetFact(kInstallReported, "1");
      Answer("onConversionDataSuccess", answer.body);
    } else {
      // Not reported: the next launch posts the install record again.
      Answer("onConversionDataFail", "the install record was not delivered: " + answer.Failure());
    }
  } else if (!exchange.campaign.empty()) {
    HttpAnswer answer = Post(exchange, "app_open", *installId, giveUp);
    if (giveUp) return;
    if (answer.Delivered()) {
      Answer("onAppOpenAttribution", answer.body);
    } else {
      Answer("onAppOpenAttributionFailure", "the app open was not delivered: " + answer.Failure());
    }
  }
}

}  // namespace

void StartAttributionExchange(AttributionExchange exchange) {
  CancelAttributionExchange();
  Worker() = std::make_unique<WorkerThread>();
  WorkerThread* worker = Worker().get();
  worker->Start([worker, exchange = std::move(exchange)] { Exchange(exchange, worker->GiveUp()); });
}

void StopAttributionExchange(std::chrono::steady_clock::time_point deadline) {
  if (!Worker()) return;
  Worker()->StopBy(deadline);
  Worker().reset();
}

void CancelAttributionExchange() {
  if (!Worker()) return;
  Worker()->GiveUp() = true;
  Worker()->StopBy(WorkerThread::Clock::now());
  Worker().reset();
}

CampaignParameters LaunchCampaign() { return {}; }

}  // namespace engine
