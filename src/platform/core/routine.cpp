#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/block_pool.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // sums of frame times drift in the last digits
// Room for the routines of a busy farm (fades, flights, flows), so that the lists reach
// their size at start-up rather than in play.
constexpr size_t kUsualRoutines = 512;
}  // namespace

// Frames are recycled, so a game that keeps starting routines stops allocating once warm.
void* Routine::promise_type::operator new(std::size_t size) { return SharedBlocks().Take(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) { SharedBlocks().Give(frame, size); }

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("a frame routine stopped: ") + e.what());
  } catch (...) {
    LogError("a frame routine stopped on an unknown exception");
  }
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Frame;
  p.suspendedFrame = Time::frameCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Seconds;
  p.suspendedFrame = Time::frameCount();
  p.resumeTime = Time::time() + static_cast<double>(seconds);
}

RoutineScheduler::RoutineScheduler() {
  running_.reserve(kUsualRoutines);
  started_.reserve(kUsualRoutines);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (Entry& e : running_) e.handle.destroy();
  for (Entry& e : started_) e.handle.destroy();
  running_.clear();
  started_.clear();
}

void RoutineScheduler::Start(engine::Handle owner, Routine routine) {
  Routine::Handle h = routine.Release();
  h.resume();
  if (h.done()) {
    h.destroy();
    return;
  }
  started_.push_back({h, owner});
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) {
  if (Time::frameCount() <= p.suspendedFrame) return false;
  if (p.wait == Routine::promise_type::Wait::Seconds) return Time::time() + kTimeEpsilon >= p.resumeTime;
  return true;
}

void RoutineScheduler::Step() {
  running_.insert(running_.end(), started_.begin(), started_.end());
  started_.clear();
  size_t kept = 0;
  for (size_t i = 0; i < running_.size(); ++i) {
    Entry e = running_[i];
    bool alive = detail::ResolveObject(e.owner) != nullptr;
    if (alive && Ready(e.handle.promise())) e.handle.resume();
    if (!alive || e.handle.done()) {
      e.handle.destroy();
      continue;
    }
    running_[kept++] = e;
  }
  running_.resize(kept);
}

}  // namespace engine
