#pragma once
#include "platform/private_header.h"
// A client's worker thread, which the game's exit waits for only so long. Fatal signals
// are blocked on it, so that a crash signal sent to the process is taken by the frame
// thread, whose stack tells what the game was doing.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class WorkerThread {
 public:
  using Clock = std::chrono::steady_clock;

  WorkerThread() = default;
  ~WorkerThread() { StopBy(Clock::now()); }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void Start(std::function<void()> body);
  // Waits until the body has returned or `deadline` has come; from then on the body is
  // told to give up (GiveUp() reads true), and is joined.
  void StopBy(Clock::time_point deadline);
  bool Running() const { return thread_.joinable(); }

  // The body's flag: true once the body should drop what it waits for and return. The
  // body may clear it before a new request; anything may set it.
  std::atomic<bool>& GiveUp() { return giveUp_; }

 private:
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable ended_;
  bool done_ = false;
  std::atomic<bool> giveUp_{false};
};

}  // namespace engine
