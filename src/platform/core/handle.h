#pragma once
#include <cstdint>

namespace engine {

// A slot in one of the scene's tables plus the generation the slot had when the handle
// was made. Slot 0 is never used, so a zero handle is null; generations come from one
// counter that never repeats, so a handle from a torn-down scene never matches again.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return index == 0; }
  friend bool operator==(Handle, Handle) = default;
};

}  // namespace engine
