/*
 * Holds the screen size and safe-area insets, and computes the safe rectangle from them on each
 * call, so it follows every change.
 */
#include "platform/core/screen.h"

#include <algorithm>

namespace engine::Screen {
namespace {
int gWidth = 540;
int gHeight = 960;
Insets gInsets;
}  // namespace

int width() { return gWidth; }
int height() { return gHeight; }
void SetSize(int width, int height) {
  gWidth = width;
  gHeight = height;
}

const Insets& safeInsets() { return gInsets; }
void SetSafeInsets(const Insets& insets) { gInsets = insets; }

glm::vec2 SafeOrigin() { return {gInsets.left, gInsets.bottom}; }

glm::vec2 SafeSize() {
  // Kept at 1 or more: a width of 540 with side insets of 300 each gives 1, not -60.
  return {std::max(1.0f, static_cast<float>(gWidth) - gInsets.left - gInsets.right),
          std::max(1.0f, static_cast<float>(gHeight) - gInsets.top - gInsets.bottom)};
}

}  // namespace engine::Screen
