#pragma once
// A text label drawn centred (or aligned) in its element's rectangle, with an outline
// under it when `outlineColor` is not transparent (it fades with the text's own alpha).
#include <string>

#include "platform/core/component_type.h"

namespace engine {

class UIText : public Component {
 public:
  std::string text;
  float fontSize = 32.0f;  // canvas units
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string align = "center";  // "left", "center" or "right"
  bool shrinkToFit = false;      // a text wider than its rectangle is drawn smaller to fit
  int maxLines = 1;              // 2: a text wider than its rectangle breaks into two lines first
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth = 0.08f;  // share of the font size, around every glyph

  void SetText(std::string value) { text = std::move(value); }
  std::string Validate() const override;

  static void Reflect(Fields<UIText>& f) {
    f.Field("text", &UIText::text)
        .Field("fontSize", &UIText::fontSize)
        .Field("color", &UIText::color)
        .Field("align", &UIText::align)
        .Field("shrinkToFit", &UIText::shrinkToFit)
        .Field("maxLines", &UIText::maxLines)
        .Field("outlineColor", &UIText::outlineColor)
        .Field("outlineWidth", &UIText::outlineWidth);
  }
};

}  // namespace engine
