#include "app/touch_script_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {
namespace {

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

}  // namespace

bool LoadTouchScript(const std::string& path, std::vector<engine::TouchEvent>& events) {
  std::string text;
  if (!ReadText(path, text)) {
    std::fprintf(stderr, "beeyard: %s: cannot be read\n", path.c_str());
    return false;
  }
  engine::TouchScriptResult script = engine::ParseTouchScript(text);
  if (!script.error.empty()) {
    std::fprintf(stderr, "beeyard: %s: %s\n", path.c_str(), script.error.c_str());
    return false;
  }
  events = std::move(script.events);
  return true;
}

}  // namespace app
