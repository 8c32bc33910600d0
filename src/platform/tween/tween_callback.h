#pragma once
// A tween's completion callback. The callable is kept inside the callback itself rather
// than on the heap, so a jar or coin tween started in play with its callback allocates
// nothing. A callable too large for the storage does not compile.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class TweenCallback {
 public:
  static constexpr size_t kCapacity = 48;  // a few handles and numbers

  TweenCallback() = default;
  TweenCallback(std::nullptr_t) {}
  template <class F, class Fn = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<Fn, TweenCallback> && std::is_invocable_r_v<void, Fn&>>>
  TweenCallback(F&& f) {
    static_assert(sizeof(Fn) <= kCapacity && alignof(Fn) <= alignof(std::max_align_t),
                  "a tween's callback must capture little: keep handles, not copies of objects");
    ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
    ops_ = &kOps<Fn>;
  }
  TweenCallback(TweenCallback&& other) noexcept { TakeFrom(other); }
  TweenCallback& operator=(TweenCallback&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  TweenCallback(const TweenCallback&) = delete;
  TweenCallback& operator=(const TweenCallback&) = delete;
  ~TweenCallback() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  void operator()() { ops_->call(storage_); }

 private:
  struct Ops {
    void (*call)(void* callable);
    void (*moveTo)(void* to, void* from);  // leaves `from` destroyed
    void (*destroy)(void* callable);
  };
  template <class Fn>
  static constexpr Ops kOps{
      [](void* c) { (*static_cast<Fn*>(c))(); },
      [](void* to, void* from) {
        ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
        static_cast<Fn*>(from)->~Fn();
      },
      [](void* c) { static_cast<Fn*>(c)->~Fn(); },
  };

  void Reset() {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }
  void TakeFrom(TweenCallback& other) {
    if (!other.ops_) return;
    other.ops_->moveTo(storage_, other.storage_);
    ops_ = std::exchange(other.ops_, nullptr);
  }

  alignas(std::max_align_t) unsigned char storage_[kCapacity];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
