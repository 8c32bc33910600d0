#pragma once
// The scraping tool's level on the upgrade button, in its affordable and its unaffordable
// look alike ("Lv 3"): what the next upgrade builds on. It follows the progress store's
// level and rewrites the labels only when the level changes.
#include "common/engine.h"
#include "platform/ui/ui_text.h"

namespace game {

class ToolLevelLabel : public Component {
 public:
  Ref<UIText> Level_Text;
  Ref<UIText> Level_inactive_Text;

  void LateUpdate() override;

  static void Reflect(Fields<ToolLevelLabel>& f) {
    f.Field("Level_Text", &ToolLevelLabel::Level_Text)
        .Field("Level_inactive_Text", &ToolLevelLabel::Level_inactive_Text);
  }

 private:
  int32_t shown_ = 0;  // levels start at 1
};

}  // namespace game
