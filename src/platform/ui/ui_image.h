#pragma once
// A coloured shape filling its element's rectangle: plain, rounded or a circle.
#include <string>

#include "platform/core/component_type.h"

namespace engine {

class UIImage : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string shape = "rect";  // "rect", "rounded" or "circle"
  float cornerRadius = 12.0f;  // canvas units, for "rounded"
  bool blocksPointer = true;   // a touch that begins on it is a touch on the interface

  std::string Validate() const override;

  static void Reflect(Fields<UIImage>& f) {
    f.Field("color", &UIImage::color)
        .Field("shape", &UIImage::shape)
        .Field("cornerRadius", &UIImage::cornerRadius)
        .Field("blocksPointer", &UIImage::blocksPointer);
  }
};

}  // namespace engine
