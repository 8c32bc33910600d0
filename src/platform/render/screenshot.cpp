/*
 * Checks the pixel buffer against the stated size, then hands it to stb_image_write, whose
 * function bodies the define below places in this file.
 */
#include "platform/render/screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
  // Widening before the multiplication keeps large sizes from overflowing int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = path + ": no picture to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = path + ": the picture could not be written";
    return false;
  }
  return true;
}

}  // namespace engine
