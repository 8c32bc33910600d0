#pragma once
#include "platform/private_header.h"
// The bookkeeping of touching pairs between physics steps: this step's pairs, sorted,
// are compared with the last step's to tell which pairs entered, stayed or left.
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/core/handle.h"

namespace engine {

// Pairs name colliders by their entries in the physics world (slot + generation).
// Generations never repeat, so the entry made when a collider is switched on again is a
// new one and starts its pairs afresh.

enum class ContactEvent : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionStay };

struct ContactReport {
  ContactEvent event;
  Handle a, b;
};

class ContactPairs {
 public:
  // Room for the pairs of a grown farm, so the lists reach their size at start-up.
  static constexpr size_t kUsualPairs = 256;
  ContactPairs() {
    previous_.reserve(kUsualPairs);
    current_.reserve(kUsualPairs);
    reports_.reserve(kUsualPairs);
  }

  // Starts collecting this step's pairs.
  void BeginStep() { current_.clear(); }
  // A pair touching in this step; either side may come first. Each pair is added once.
  void Add(Handle x, Handle y, bool trigger) {
    if (y.generation < x.generation) std::swap(x, y);
    current_.push_back({x, y, trigger});
  }
  // This step's reports against the last step's pairs. A trigger pair that is gone
  // reports an exit only while `stillThere(id)` holds for both sides: a side that was
  // switched off or destroyed leaves silently. Solid pairs report every step they touch.
  template <class StillThere>
  const std::vector<ContactReport>& Finish(StillThere&& stillThere);

 private:
  struct Pair {
    Handle a, b;
    bool trigger;
    friend bool operator<(const Pair& l, const Pair& r) {
      return std::tie(l.a.generation, l.b.generation, l.trigger) < std::tie(r.a.generation, r.b.generation, r.trigger);
    }
  };
  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<ContactReport> reports_;
};

template <class StillThere>
const std::vector<ContactReport>& ContactPairs::Finish(StillThere&& stillThere) {
  std::sort(current_.begin(), current_.end());
  reports_.clear();
  auto reportExit = [&](const Pair& p) {
    if (p.trigger && stillThere(p.a) && stillThere(p.b)) reports_.push_back({ContactEvent::TriggerExit, p.a, p.b});
  };
  auto was = previous_.begin();
  for (const Pair& now : current_) {
    for (; was != previous_.end() && *was < now; ++was) reportExit(*was);
    bool stayed = was != previous_.end() && !(now < *was);
    if (stayed) ++was;
    ContactEvent e = !now.trigger ? ContactEvent::CollisionStay
                     : stayed     ? ContactEvent::TriggerStay
                                  : ContactEvent::TriggerEnter;
    reports_.push_back({e, now.a, now.b});
  }
  for (; was != previous_.end(); ++was) reportExit(*was);
  previous_.swap(current_);
  return reports_;
}

}  // namespace engine
