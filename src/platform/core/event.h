#pragma once
// A multicast event: handlers subscribe with the component that owns them and are called
// in subscription order. A handler whose owner no longer exists is dropped.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/ref.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Subscribe(Component& owner, Handler handler) {
    handlers_.push_back({Ref<Component>(owner), std::move(handler)});
  }
  void Unsubscribe(Component& owner) {
    Ref<Component> who(owner);
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.owner == who; }),
                    handlers_.end());
  }
  // Handlers added while raising are called from the next raise on.
  void Raise(Args... args) {
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
      if (handlers_[i].owner) handlers_[i].handler(args...);
    }
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return !e.owner; }),
                    handlers_.end());
  }
  size_t Count() const { return handlers_.size(); }

 private:
  struct Entry {
    Ref<Component> owner;
    Handler handler;
  };
  std::vector<Entry> handlers_;
};

}  // namespace engine
