// The desktop's sender: one worker thread owns the outbox and posts with libcurl.
#include "platform/clients/log_sender.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/clients/batch_outcome.h"
#include "platform/clients/clients_session.h"
#include "platform/clients/frame_answers.h"
#include "platform/clients/http_post.h"
#include "platform/clients/otlp_logs.h"
#include "platform/clients/outbox.h"
#include "platform/clients/worker_thread.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// State shared by the frame's calls and the worker thread. `lock` guards what both sides change:
// pending, sharing, clear, finishing and deadline. The outbox and the retry state are used by the
// worker alone, and config is not changed once the thread runs, so they need no lock.
struct LogSender::Worker {
  Config config;
  std::mutex lock;
  std::condition_variable wake;
  std::vector<std::string> pending;
  bool sharing = true;
  bool clear = false;
  bool finishing = false;
  bool refused = false;
  Clock::time_point deadline;
  Clock::time_point retryAt;
  int failures = 0;
  std::minstd_rand jitter{std::random_device{}()};
  std::shared_ptr<Outbox> outbox;
  // Declared last, so it is destroyed first, while the members Run uses still exist.
  WorkerThread thread;

  void Run();
  bool DoChores(std::unique_lock<std::mutex>& held);
  void SendOldest(std::unique_lock<std::mutex>& held);
  void Settle(const Outbox::Batch& batch, const HttpAnswer& answer);
  void Note(bool warning, std::string line) {
    if (config.note) PostToFrame([note = config.note, warning, line = std::move(line)] { note(warning, line); });
  }
};

LogSender::LogSender(Config config) : worker_(std::make_shared<Worker>()) {
  worker_->config = std::move(config);
  worker_->sharing = worker_->config.sharing;
  worker_->clear = !worker_->sharing;
  Worker* worker = worker_.get();
  worker_->thread.Start([worker] { worker->Run(); });
}

LogSender::~LogSender() { Finish(); }

void LogSender::Add(std::string record) {
  std::lock_guard<std::mutex> held(worker_->lock);
  if (!worker_->sharing) return;
  worker_->pending.push_back(std::move(record));
  worker_->wake.notify_one();
}

void LogSender::SetSharing(bool on) {
  std::lock_guard<std::mutex> held(worker_->lock);
  if (worker_->sharing == on) return;
  worker_->sharing = on;
  if (!on) {
    worker_->pending.clear();
    worker_->clear = true;
    // PostAndWait is given this flag, so a request under way is given up; SendOldest lowers it
    // before the next one.
    worker_->thread.GiveUp() = true;
  }
  worker_->wake.notify_one();
}

void LogSender::Finish() { Finish(Clock::now() + std::chrono::milliseconds(worker_->config.timings.exitFlushMs)); }

void LogSender::Finish(Clock::time_point deadline) {
  Worker& w = *worker_;
  if (!w.thread.Running()) return;
  {
    std::lock_guard<std::mutex> held(w.lock);
    w.finishing = true;
    w.deadline = deadline;
    w.wake.notify_one();
  }
  // A request still under way at the bound is given up, not waited for.
  w.thread.StopBy(deadline);
}

void LogSender::Worker::Run() {
  std::string warning;
  outbox = OpenClientsOutbox(warning);
  if (!warning.empty()) Note(true, warning);
  std::unique_lock<std::mutex> held(lock);
  while (DoChores(held)) {
    Clock::time_point now = Clock::now();
    if (finishing && now >= deadline) break;
    if (!sharing || refused) {
      if (finishing) break;
      // The lock has been held since DoChores found the queue empty, so no notify can slip in
      // before the wait; a spurious wake only runs the loop again.
      wake.wait(held);
    } else if (now < retryAt) {
      // Finishing cuts the wait short: with a retry due in 30 s and 2 s left until the deadline,
      // it wakes after 2 s.
      wake.wait_until(held, finishing ? std::min(retryAt, deadline) : retryAt);
    } else {
      SendOldest(held);
    }
  }
}

// Puts queued records into the outbox and empties it when asked; false once there is
// nothing left to do before stopping.
bool LogSender::Worker::DoChores(std::unique_lock<std::mutex>& held) {
  while (clear || !pending.empty()) {
    bool clearing = clear;
    std::vector<std::string> records;
    // Taking the whole queue lets the lock go during the outbox's work, so Add on the frame does
    // not wait for it. The loop then looks again for records that came meanwhile.
    records.swap(pending);
    clear = false;
    held.unlock();
    if (clearing) {
      outbox->Clear();
    } else {
      outbox->Add(records);
    }
    held.lock();
  }
  // Checked only after the queue is stored, so records already queued reach the outbox even when
  // the time is up.
  return !(finishing && Clock::now() >= deadline);
}

void LogSender::Worker::SendOldest(std::unique_lock<std::mutex>& held) {
  thread.GiveUp() = false;
  Clock::time_point now = Clock::now();
  long timeoutMs = config.timings.timeoutMs;
  if (finishing) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // Exit shortens the timeout to the time left: 1500 ms left caps a 10000 ms timeout at 1500,
    // and a deadline just passed still gives 1 ms rather than zero or less.
    timeoutMs = std::min<long>(timeoutMs, std::max<long>(1, left));
  }
  held.unlock();
  Outbox::Batch batch = outbox->Oldest(config.batchSize);
  if (batch.empty()) {
    held.lock();
    if (finishing) {
      deadline = now;  // all sent: the exit need not wait
    } else if (pending.empty() && !clear && sharing) {
      // Checked again because the lock was free during the read: a notify sent then had no waiter
      // and would be missed.
      wake.wait(held);
    }
    return;
  }
  HttpRequest request{config.url, {config.keyHeader}, OtlpLogsBody(batch.records), timeoutMs};
  HttpAnswer answer = PostAndWait(request, thread.GiveUp());
  // Settle takes the lock itself, so it must be free here; one thread cannot lock a std::mutex
  // twice.
  Settle(batch, answer);
  held.lock();
}

void LogSender::Worker::Settle(const Outbox::Batch& batch, const HttpAnswer& answer) {
  std::unique_lock<std::mutex> held(lock);
  if (!sharing) return;  // the outbox is being emptied
  double draw = std::uniform_real_distribution<double>(0, 1)(jitter);
  BatchOutcome outcome = JudgeAnswer(answer, batch.ids.size(), failures + 1, config.timings, draw);
  failures = outcome.retryMs > 0 ? failures + 1 : 0;
  // True for the first refusal only, so the session stores a single refusal record.
  const bool refusedNow = outcome.refused && !refused;
  refused = refused || outcome.refused;
  if (outcome.retryMs > 0) retryAt = Clock::now() + std::chrono::milliseconds(outcome.retryMs);
  Note(outcome.warning, outcome.note);
  held.unlock();
  if (outcome.remove) outbox->Remove(batch);
  if (refusedNow && config.refusalRecord) outbox->Add({config.refusalRecord()});
}

}  // namespace engine
