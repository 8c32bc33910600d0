#pragma once
// Frame routines: C++20 coroutines owned by a component. Start one with
// Component::StartRoutine(Body(args...)); its first step runs inside that call.
//   co_await WaitFrame{};        resumes in the next frame's routine step
//   co_await WaitSeconds{t};     resumes at the first routine step t seconds of game time later
// Pass arguments by value or as Refs, never as references into objects that may die.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/coroutine.h"
#include "platform/core/handle.h"

namespace engine {

class Routine {
 public:
  struct promise_type {
    enum class Wait : uint8_t { None, Frame, Seconds };
    Wait wait = Wait::None;
    uint64_t suspendedFrame = 0;
    double resumeTime = 0.0;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Routine frames come from a pool: starting one in steady play allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Runs the routines of one scene in the frame's routine step.
class RoutineScheduler {
 public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // First step now; kept only if it is waiting afterwards.
  void Start(engine::Handle owner, Routine routine);
  // Resumes every routine whose wait is over; routines started meanwhile wait for the next
  // step. Routines whose owner no longer exists are dropped without resuming.
  void Step();
  size_t Count() const { return running_.size() + started_.size(); }
  void Clear();

 private:
  struct Entry {
    Routine::Handle handle;
    engine::Handle owner;
  };
  static bool Ready(const Routine::promise_type& p);

  PooledVector<Entry> running_;
  PooledVector<Entry> started_;
};

}  // namespace engine
