// On the farm the joystick shows only while the player walks: hidden in scrape mode, when
// the movement component is off, and shown again on the way back.
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "platform/ui/ui_image.h"
#include "player/player_controller.h"
#include "support/current_farm.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {

TEST(ShownWhileWalking, TheStickHidesWhileThePlayerCannotWalk) {
  testing_support::TempDir dir;
  auto session = testing_support::OpenSession({"", dir.File("save.db")});
  auto ring = [&] { return session->scene().Find("Canvas/Joystick/Out_Circle")->GetComponent<engine::UIImage>(); };
  session->Step(1.0f / 60);
  EXPECT_TRUE(ring()->enabled());
  testing_support::CurrentFarm().player->SetEnabled(false);
  session->Step(1.0f / 60);
  EXPECT_FALSE(ring()->enabled());
  testing_support::CurrentFarm().player->SetEnabled(true);
  session->Step(1.0f / 60);
  EXPECT_TRUE(ring()->enabled());
}

}  // namespace
