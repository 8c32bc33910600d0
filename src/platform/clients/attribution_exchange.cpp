// The desktop's exchange: one worker thread and a blocking POST.
#include "platform/clients/attribution_exchange.h"

#include <memory>

#include "platform/clients/clients_session.h"
#include "platform/clients/frame_answers.h"
#include "platform/clients/http_post.h"
#include "platform/clients/worker_thread.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Null means no exchange is held, which makes stopping or cancelling twice harmless.
std::unique_ptr<WorkerThread>& Worker() {
  static std::unique_ptr<WorkerThread> worker;
  return worker;
}

// Runs on the worker thread, so log lines and callbacks go through PostToFrame.
void Exchange(const AttributionExchange& exchange, const std::atomic<bool>& giveUp) {
  std::string warning;
  std::shared_ptr<Outbox> outbox = OpenClientsOutbox(warning);
  if (!warning.empty()) PostToFrame([warning] { LogWarning("attribution client: " + warning); });
  AttributionPost post = PlanAttribution(*outbox, exchange);
  // Nothing to post also means no callback.
  if (!post.event) return;
  HttpRequest request = AttributionRequest(post, exchange);
  HttpAnswer answer = PostAndWait(request, giveUp);
  // An abandoned exchange neither calls back nor marks the install reported, so a later launch
  // posts the install record again.
  if (!giveUp) AnswerAttribution(post, answer, *outbox);
}

}  // namespace

void StartAttributionExchange(AttributionExchange exchange) {
  CancelAttributionExchange();
  Worker() = std::make_unique<WorkerThread>();
  // The closure hands Exchange this worker's own give-up flag, so the worker must exist before the
  // closure is built.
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
  // Raised before stopping, so an Exchange that has not yet tested it drops its answer; the
  // deadline of now grants no extra time.
  Worker()->GiveUp() = true;
  Worker()->StopBy(WorkerThread::Clock::now());
  Worker().reset();
}

CampaignParameters LaunchCampaign() { return {}; }

}  // namespace engine
