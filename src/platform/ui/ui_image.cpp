/*
 * Limits an image's shape to three exact, lower-case names; an empty message means valid.
 */
#include "platform/ui/ui_image.h"

namespace engine {

BEEYARD_COMPONENT(UIImage);

std::string UIImage::Validate() const {
  if (shape == "rect" || shape == "rounded" || shape == "circle") return {};
  return "unknown shape '" + shape + "' (rect, rounded or circle)";
}

}  // namespace engine
