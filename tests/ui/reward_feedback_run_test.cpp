// The reward moments on the farm: an upgrade bought at the honey station pops "-10" by the
// coin counter, sets off the "+1 level" burst and asks for one vibration, none while the
// vibration switch is off.
#include <gtest/gtest.h>

#include "platform/store/prefs.h"
#include "platform/ui/ui_text.h"
#include "progress/player_stats.h"
#include "support/current_farm.h"
#include "support/harvest_fixture.h"
#include "support/run_binary.h"
#include "ui/reward_feedback.h"

namespace {
using testing_support::TouchScriptBuilder;

TEST(RewardFeedbackRun, AnUpgradePopsItsPriceBurstsAndVibratesUnlessSwitchedOff) {
  for (const bool vibration : {true, false}) {
    SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
    testing_support::TempDir dir;
    if (!vibration) engine::Prefs::Open(dir.File("save.db")).Set("vibration", 0);
    testing_support::HarvestFixture game(app::SessionOptions{"", dir.File("save.db")});
    game.Frames(1);
    const glm::vec2 upgrade(game.Find("Canvas/HUD/UpgradeButton").transform().Position());
    game.Play(TouchScriptBuilder().Stick(0, 1, 90).Stick(1, 0, 45));  // up the path and right, to the station
    ASSERT_TRUE(game.Find("Canvas/HUD/UpgradeButton").ActiveInHierarchy());
    const auto& feedback = *game.scene().FindObjectOfType<game::RewardFeedback>();
    EXPECT_EQ(feedback.VibrationsAsked(), 0) << "walking asks for none";

    game.Play(TouchScriptBuilder().Tap(upgrade));
    ASSERT_EQ(testing_support::CurrentFarm().stats->upgrdLvl, 2);
    EXPECT_EQ(feedback.VibrationsAsked(), vibration ? 1 : 0);
    const engine::GameObject& popup = game.Find("Canvas/Popups/Popup_1");
    EXPECT_TRUE(popup.ActiveInHierarchy());
    EXPECT_EQ(popup.GetComponent<engine::UIText>()->text, "-10");
    EXPECT_TRUE(game.Find("Canvas/LevelBurst").ActiveInHierarchy());

    game.Frames(90);
    EXPECT_FALSE(popup.ActiveInHierarchy()) << "the pop-up is gone after its time";
    EXPECT_FALSE(game.Find("Canvas/LevelBurst").ActiveInHierarchy());
    EXPECT_EQ(feedback.VibrationsAsked(), vibration ? 1 : 0);
  }
}

}  // namespace
