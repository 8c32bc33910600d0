#pragma once
// The interface's label font, loaded once for the tests that lay out or draw text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/font.h"

namespace ui_test {

inline const engine::Font& LabelFont() {
  static std::unique_ptr<engine::Font> font = [] {
    std::string error;
    std::string path = engine::FindFontFile("DejaVuSans-Bold.ttf");
    EXPECT_FALSE(path.empty()) << "fonts-dejavu-core is a dependency of the game";
    auto f = engine::Font::Load(path, error);
    EXPECT_TRUE(f) << error;
    return f;
  }();
  return *font;
}

}  // namespace ui_test
