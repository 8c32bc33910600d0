// The upgrade button shows the tool's level in both its looks, from the first frame and
// after every upgrade.
#include "ui/tool_level_label.h"
#include "support/current_farm.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/ui/ui_text.h"
#include "progress/player_stats.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {

TEST(ToolLevelLabel, TheUpgradeButtonShowsTheToolsLevel) {
  testing_support::TempDir dir;
  auto session = testing_support::OpenSession({"", dir.File("save.db")});
  session->Step(1.0f / 60.0f);
  auto text = [&session](const char* path) {
    return session->scene().Find(path)->GetComponent<engine::UIText>()->text;
  };
  const char* active = "Canvas/HUD/UpgradeButton/Level/Level_Text";
  const char* inactive = "Canvas/HUD/UpgradeButton_inactive/Level/Level_inactive_Text";
  EXPECT_EQ(text(active), "Lv 1");
  EXPECT_EQ(text(inactive), "Lv 1");
  testing_support::CurrentFarm().stats->AddLevel(2);
  session->Step(1.0f / 60.0f);
  EXPECT_EQ(text(active), "Lv 3");
  EXPECT_EQ(text(inactive), "Lv 3");
}

}  // namespace
