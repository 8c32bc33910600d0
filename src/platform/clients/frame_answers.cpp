/*
 * Keeps closures in one mutex-guarded list until the frame thread runs them.
 */
#include "platform/clients/frame_answers.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Queue {
  std::mutex lock;
  std::vector<std::function<void()>> answers;
};

Queue& Answers() {
  static Queue queue;
  return queue;
}

}  // namespace

void PostToFrame(std::function<void()> answer) {
  std::lock_guard<std::mutex> hold(Answers().lock);
  Answers().answers.push_back(std::move(answer));
}

void RunFrameAnswers() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> hold(Answers().lock);
    if (Answers().answers.empty()) return;
    // Swapped out so the answers run unlocked: one may call PostToFrame without deadlock, and its
    // answer waits for the next call.
    due.swap(Answers().answers);
  }
  for (std::function<void()>& answer : due) answer();
}

}  // namespace engine
