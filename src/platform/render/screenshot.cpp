/*
 * Checks that a picture's size matches its bytes, then has stb encode it.
 */
#include "platform/render/screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

Result<void> WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widened before multiplying, so the product is not computed in int; a 2 x 2 picture needs
  // exactly 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return Failure{path + ": no picture to write"};
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    return Failure{path + ": the picture could not be written"};
  }
  return {};
}

}  // namespace engine
