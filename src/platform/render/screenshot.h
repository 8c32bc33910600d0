#pragma once
// Writing a picture of the screen to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba`: top row first, four bytes a pixel. False, with `error` set, when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine
