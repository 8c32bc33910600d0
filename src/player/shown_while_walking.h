#pragma once
// Shows the images under its object only while the player walks. The joystick carries it:
// in scrape mode the same finger steers the scraping tool, and a stick following that
// finger around the comb would only be in the way.
#include <vector>

#include "common/engine.h"
#include "platform/ui/ui_image.h"

namespace game {

class ShownWhileWalking : public Component {
 public:
  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<Ref<UIImage>> images_;
};

}  // namespace game
