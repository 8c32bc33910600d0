#pragma once
// The interface canvas: the root of every interface element, in screen pixels. It scales
// its elements from the reference size to the screen, places anchored elements, answers
// the pointer test and turns taps on buttons into presses. One canvas per scene.
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/screen.h"
#include "platform/input/touch.h"

namespace engine {

class UIButton;
class UIImage;

class Canvas : public Component {
 public:
  glm::vec2 referenceSize{540.0f, 960.0f};
  // An upright screen shorter than the reference shape keeps the reference width as long
  // as this many units fit in its height (the layout's top and bottom still clear of each
  // other), so its buttons do not shrink with its height; 0: the reference height.
  float leastHeight = 0.0f;

  void Awake() override;
  void OnDestroy() override;

  // Lays the elements out again when the screen size has changed since the last call.
  void Layout();
  float Scale() const { return scale_; }
  // Whether the finger is over an active button or an active image that blocks the pointer.
  bool IsPointerOverUI(int fingerId) const;
  // The same test for a point on the screen, such as where a finger is about to come down.
  bool IsOverUI(glm::vec2 point) const;
  // The input step: a finger lifted on the button it went down on presses that button.
  void HandleTouches();

  static void Reflect(Fields<Canvas>& f) {
    f.Field("referenceSize", &Canvas::referenceSize).Field("leastHeight", &Canvas::leastHeight);
  }

 private:
  UIButton* ButtonAt(glm::vec2 point) const;
  void CollectElements();

  struct Held {
    int fingerId;
    Ref<UIButton> button;
  };
  glm::ivec2 laidOutFor_{0, 0};
  Screen::Insets laidOutInsets_;
  float scale_ = 1.0f;
  std::vector<Ref<UIButton>> buttons_;
  std::vector<Ref<UIImage>> images_;
  std::vector<Held> held_;
};

}  // namespace engine
