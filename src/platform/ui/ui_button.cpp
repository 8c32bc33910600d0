/*
 * Looks up the function named by a button's handler text and calls it on the matching component of
 * the target. Validate and Press share Resolve, so a scene check and a real press follow the same
 * lookup. Nothing is cached, so a changed handler or target counts from the next press.
 */
#include "platform/ui/ui_button.h"

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

BEEYARD_COMPONENT(UIButton);

UIButton::Resolved UIButton::Resolve(std::string* problem) const {
  // Splits at the first dot: "UIManager.Plant_B_Press" gives type "UIManager" and method
  // "Plant_B_Press".
  size_t dot = handler.find('.');
  if (dot == std::string::npos) {
    *problem = "handler '" + handler + "' must read Type.Method";
    return {};
  }
  // Views, not copies: a press in play builds no strings.
  const std::string_view name = handler, typeName = name.substr(0, dot), method = name.substr(dot + 1);
  const ComponentType* type = ComponentRegistry::Get().Find(typeName);
  const HandlerInfo* info = type ? type->FindHandler(method) : nullptr;
  if (!info) {
    *problem = "no handler '" + handler + "'";
    return {};
  }
  GameObject* object = target.Get();
  Component* component = object ? object->GetComponent(*type) : nullptr;
  if (!component) {
    *problem = "the target of handler '" + handler + "' has no " + std::string(typeName);
    return {};
  }
  return {component, info};
}

std::string UIButton::Validate() const {
  if (handler.empty()) return {};  // a button whose press is wired up later, or never
  std::string problem;
  Resolve(&problem);
  return problem;
}

void UIButton::Press() {
  std::string problem;
  Resolved r = Resolve(&problem);
  // An unresolved handler makes the press do nothing; when r.handler is set, r.component is too.
  if (r.handler) InvokeGuarded(*r.component, handler.c_str(), r.handler->call);
}

}  // namespace engine
