// A game session runs the tween and animation stages: a tween started by game code and a
// controller's clip both move their objects, in that frame order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_session.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {

TEST(SessionStages, TweensAndAnimatorsAdvanceEveryFrame) {
  testing_support::TempDir dir;
  std::string scene = dir.Write("stages.scene.json", R"({
    "clips": {"rise": {"curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]}},
    "controllers": {"riser": {"triggers": ["go"], "states": [{"name": "Rest"}, {"name": "Rise", "clip": "rise"}],
                              "transitions": [{"from": "Rest", "to": "Rise", "trigger": "go"}]}},
    "objects": [{"name": "Riser", "components": [{"type": "Animator", "controller": "riser"}]},
                {"name": "Jar"}]})");
  std::unique_ptr<app::GameSession> session = testing_support::OpenSession({scene, dir.File("save.db")});
  engine::Scene& s = session->scene();
  engine::Transform& jar = s.Find("Jar")->transform();
  engine::Tweens::Move(jar, {0, 2, 0}, 0.5f).SetEase(engine::Ease::Linear);
  s.Find("Riser")->GetComponent<engine::Animator>()->SetTrigger("go");
  for (int i = 0; i < 16; ++i) session->Step(1.0f / 60.0f);
  EXPECT_NEAR(jar.Position().y, 2.0f * 16 / 30, 1e-4f);
  EXPECT_NEAR(s.Find("Riser")->transform().Position().y, 15.0f / 60, 1e-4f);  // the clip starts at 0 in frame 1
}

}  // namespace
