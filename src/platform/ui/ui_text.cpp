/*
 * Checks a text's line count, then its alignment, returning the first problem found or an empty
 * string for none.
 */
#include "platform/ui/ui_text.h"

namespace engine {

BEEYARD_COMPONENT(UIText);

std::string UIText::Validate() const {
  if (maxLines < 1 || maxLines > 2) return "maxLines " + std::to_string(maxLines) + " (1 or 2)";
  if (align == "left" || align == "center" || align == "right") return {};
  return "unknown alignment '" + align + "' (left, center or right)";
}

}  // namespace engine
