#pragma once
// The interface's label font, made once for the tests that lay out or draw text.
#include "platform/ui/font.h"

namespace ui_test {

inline const engine::Font& LabelFont() {
  static const engine::Font font(engine::LabelFontAtlas());
  return font;
}

}  // namespace ui_test
