#pragma once
// A button: a finger that goes down on it and lifts on it presses it, which calls the
// handler the scene names, "Type.Method", on the component of that type on `target`.
#include <string>

#include "platform/core/component_type.h"

namespace engine {

class UIButton : public Component {
 public:
  Ref<GameObject> target;
  std::string handler;                        // for example "UIManager.Plant_B_Press"; empty: none
  Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};  // multiplies the image colour while held

  void Press();
  bool IsHeld() const { return held_; }
  std::string Validate() const override;

  static void Reflect(Fields<UIButton>& f) {
    f.Field("target", &UIButton::target)
        .Field("handler", &UIButton::handler)
        .Field("pressedTint", &UIButton::pressedTint);
  }

 private:
  friend class Canvas;
  struct Resolved {
    Component* component = nullptr;
    const HandlerInfo* handler = nullptr;
  };
  Resolved Resolve(std::string* problem) const;
  bool held_ = false;
};

}  // namespace engine
