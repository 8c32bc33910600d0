#pragma once
// Writing a picture of the screen to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace engine {

// `rgba`: top row first, four bytes a pixel. Fails, naming the path, when it cannot be written.
Result<void> WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
