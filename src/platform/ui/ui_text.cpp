/*
 * Accepts three exact, lower-case alignment names; the message for others quotes the rejected
 * value.
 */
#include "platform/ui/ui_text.h"

namespace engine {

BEEYARD_COMPONENT(UIText);

std::string UIText::Validate() const {
  if (align == "left" || align == "center" || align == "right") return {};
  return "unknown alignment '" + align + "' (left, center or right)";
}

}  // namespace engine
