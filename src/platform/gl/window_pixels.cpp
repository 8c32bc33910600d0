// Reading back the frame works the same on the desktop and the web (WebGL2 keeps the
// frame readable until the browser shows it).
#include <algorithm>

#include "platform/gl/gl_api.h"
#include "platform/gl/window.h"

namespace engine {

void Window::ReadPixels(std::vector<uint8_t>& rgba) const {
  glm::ivec2 size = PixelSize();
  size_t row = static_cast<size_t>(size.x) * 4;
  rgba.resize(row * static_cast<size_t>(size.y));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads bottom row first.
  for (int y = 0; y < size.y / 2; ++y) {
    uint8_t* top = rgba.data() + static_cast<size_t>(y) * row;
    std::swap_ranges(top, top + row, rgba.data() + static_cast<size_t>(size.y - 1 - y) * row);
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
}

}  // namespace engine
