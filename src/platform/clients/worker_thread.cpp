#include "platform/clients/worker_thread.h"

#include <csignal>

namespace engine {

void WorkerThread::Start(std::function<void()> body) {
  done_ = false;
  giveUp_ = false;
  sigset_t fatal, previous;
  sigemptyset(&fatal);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaddset(&fatal, signal);
  // The thread takes the signal mask of the one that makes it: block, start, restore.
  pthread_sigmask(SIG_BLOCK, &fatal, &previous);
  thread_ = std::thread([this, body = std::move(body)] {
    body();
    std::lock_guard<std::mutex> held(lock_);
    done_ = true;
    ended_.notify_all();
  });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void WorkerThread::StopBy(Clock::time_point deadline) {
  if (!thread_.joinable()) return;
  {
    std::unique_lock<std::mutex> held(lock_);
    if (!ended_.wait_until(held, deadline, [this] { return done_; })) giveUp_ = true;
  }
  thread_.join();
}

}  // namespace engine
