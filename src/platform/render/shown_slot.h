#pragma once
// A shown component's place in its list of shown ones (shown_list.h).
#include <cstdint>

namespace engine {

// The list keeps it; the component carries it, so that hiding it needs no search.
struct ShownSlot {
  static constexpr uint32_t kNotShown = UINT32_MAX;
  uint32_t index = kNotShown;
};

}  // namespace engine
