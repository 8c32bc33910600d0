/*
 * Copies the tool level into both button labels when it differs from shown_; starting at 0 makes
 * level 1 count as a change and fills them at first.
 */
#include "ui/tool_level_label.h"

#include <string>

#include "common/farm.h"
#include "progress/player_stats.h"

namespace game {

BEEYARD_COMPONENT(ToolLevelLabel);

void ToolLevelLabel::LateUpdate() {
  const PlayerStats* stats = FarmOf(*this).stats.Get();
  if (!stats || stats->upgrdLvl == shown_) return;
  shown_ = stats->upgrdLvl;
  const std::string text = "Lv " + std::to_string(shown_);
  for (Ref<UIText>* label : {&Level_Text, &Level_inactive_Text}) {
    if (UIText* t = label->Get()) t->SetText(text);
  }
}

}  // namespace game
