// The web's sender: no threads in the page, so the same steps run on browser timers
// between frames, with fetch for the posts and the outbox in IndexedDB.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/clients/batch_outcome.h"
#include "platform/clients/clients_session.h"
#include "platform/clients/http_post.h"
#include "platform/clients/log_sender.h"
#include "platform/clients/otlp_logs.h"

namespace engine {
namespace {

// The pause before Pump looks again whether the outbox is ready.
constexpr double kOutboxPollMs = 50;

}  // namespace

struct LogSender::Worker : std::enable_shared_from_this<LogSender::Worker> {
  Config config;
  std::vector<std::string> pending;
  bool sharing = true;
  bool clear = false;
  bool refused = false;
  // The records of the requests under way. One goes at a time, but as the page goes the
  // rest leaves at once: a hidden page runs no frames, so the answer to the one under way
  // may not be heard before the page is gone.
  std::vector<int64_t> flying;
  bool finishing = false;
  bool stopped = false;
  bool scheduled = false;
  double retryAt = 0;
  int failures = 0;
  std::minstd_rand jitter{std::random_device{}()};
  std::shared_ptr<Outbox> outbox;

  void Schedule(double delayMs);
  static void RunPump(void* holder);
  void Pump();
  Outbox::Batch NextBatch();
  void Settle(const Outbox::Batch& batch, const HttpAnswer& answer);
  void Note(bool warning, const std::string& line) {
    if (config.note) config.note(warning, line);
  }
};

void LogSender::Worker::RunPump(void* holder) {
  // Takes over the heap-allocated pointer made by Schedule: the worker stays alive through Pump,
  // and the holder is freed on return.
  std::unique_ptr<std::shared_ptr<Worker>> worker(static_cast<std::shared_ptr<Worker>*>(holder));
  (*worker)->scheduled = false;
  (*worker)->Pump();
}

void LogSender::Worker::Schedule(double delayMs) {
  // At most one timer is pending; a shorter delay asked for meanwhile does not bring it forward.
  if (scheduled || stopped) return;
  scheduled = true;
  emscripten_set_timeout(RunPump, delayMs, new std::shared_ptr<Worker>(shared_from_this()));
}

void LogSender::Worker::Pump() {
  if (stopped) return;
  if (!outbox) {
    if (!OutboxReady(ClientsOutboxPath())) return Schedule(kOutboxPollMs);
    std::string warning;
    outbox = OpenClientsOutbox(warning);
    if (!warning.empty()) Note(true, warning);
  }
  if (clear) outbox->Clear();
  clear = false;
  outbox->Add(pending);
  pending.clear();
  if (!sharing || refused || (!flying.empty() && !finishing)) return;
  double now = emscripten_get_now();
  if (now < retryAt) return Schedule(retryAt - now);
  Outbox::Batch batch = NextBatch();
  if (batch.empty()) return;
  flying.insert(flying.end(), batch.ids.begin(), batch.ids.end());
  HttpRequest request{config.url, {config.keyHeader}, OtlpLogsBody(batch.records), config.timings.timeoutMs};
  std::weak_ptr<Worker> self = weak_from_this();
  PostInBackground(request, [self, batch](const HttpAnswer& answer) {
    if (std::shared_ptr<Worker> worker = self.lock()) {
      std::vector<int64_t>& sent = worker->flying;
      for (int64_t id : batch.ids) sent.erase(std::remove(sent.begin(), sent.end(), id), sent.end());
      worker->Settle(batch, answer);
      worker->Pump();
    }
  });
}

// The oldest records that no request under way carries.
Outbox::Batch LogSender::Worker::NextBatch() {
  Outbox::Batch oldest = outbox->Oldest(config.batchSize + flying.size()), batch;
  for (size_t i = 0; i < oldest.ids.size() && batch.ids.size() < config.batchSize; ++i) {
    if (std::find(flying.begin(), flying.end(), oldest.ids[i]) != flying.end()) continue;
    batch.ids.push_back(oldest.ids[i]);
    batch.records.push_back(std::move(oldest.records[i]));
  }
  return batch;
}

void LogSender::Worker::Settle(const Outbox::Batch& batch, const HttpAnswer& answer) {
  if (!sharing) return;  // the outbox was emptied
  double draw = std::uniform_real_distribution<double>(0, 1)(jitter);
  BatchOutcome outcome = JudgeAnswer(answer, batch.ids.size(), failures + 1, config.timings, draw);
  failures = outcome.retryMs > 0 ? failures + 1 : 0;
  const bool refusedNow = outcome.refused && !refused;
  refused = refused || outcome.refused;
  if (outcome.retryMs > 0) retryAt = emscripten_get_now() + static_cast<double>(outcome.retryMs);
  Note(outcome.warning, outcome.note);
  if (outcome.remove) outbox->Remove(batch);
  if (refusedNow && config.refusalRecord) outbox->Add({config.refusalRecord()});
}

LogSender::LogSender(Config config) : worker_(std::make_shared<Worker>()) {
  worker_->config = std::move(config);
  worker_->sharing = worker_->config.sharing;
  worker_->clear = !worker_->sharing;
  PreloadOutbox(ClientsOutboxPath());
  // shared_from_this in Schedule needs the worker to be owned by a shared_ptr already, so this
  // cannot move into Worker's constructor.
  worker_->Schedule(0);
}

LogSender::~LogSender() { Finish(); }

void LogSender::Add(std::string record) {
  if (!worker_->sharing) return;
  worker_->pending.push_back(std::move(record));
  worker_->Schedule(0);
}

void LogSender::SetSharing(bool on) {
  if (worker_->sharing == on) return;
  worker_->sharing = on;
  if (!on) {
    worker_->pending.clear();
    worker_->clear = true;
  }
  worker_->Schedule(0);
}

// A page cannot wait: what is queued goes to the outbox now; the sending stops.
void LogSender::Finish(std::chrono::steady_clock::time_point) {
  if (worker_->stopped) return;
  worker_->scheduled = false;
  worker_->finishing = true;
  if (worker_->outbox) worker_->Pump();
  worker_->stopped = true;
}

void LogSender::Finish() { Finish(std::chrono::steady_clock::now()); }

}  // namespace engine
