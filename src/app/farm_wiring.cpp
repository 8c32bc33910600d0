#include "app/farm_wiring.h"

#include "bees/bee_hive.h"
#include "guide/first_loop_guide.h"
#include "harvest/honey_flow_controller.h"
#include "player/camera_controller.h"
#include "player/joystick.h"
#include "player/player_controller.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"
#include "resume/farm_save.h"
#include "ui/pause_menu.h"
#include "ui/ui_manager.h"

namespace app {

namespace {

struct Part {
  const char* name;
  bool (*present)(const game::Farm& farm);
};

template <class T, engine::Ref<T> game::Farm::*member>
Part PartOf(const char* name) {
  return {name, [](const game::Farm& farm) { return static_cast<bool>(farm.*member); }};
}

struct Need {
  Part user;
  Part needed;
};

const Part kUI = PartOf<game::UIManager, &game::Farm::ui>("UIManager");
const Part kStats = PartOf<game::PlayerStats, &game::Farm::stats>("PlayerStats");
const Part kManager = PartOf<game::GameManager, &game::Farm::manager>("GameManager");
const Part kFlow = PartOf<game::HoneyFlowController, &game::Farm::flow>("HoneyFlowController");
const Part kPlayer = PartOf<game::PlayerController, &game::Farm::player>("PlayerController");
const Part kGuide = PartOf<game::FirstLoopGuide, &game::Farm::guide>("FirstLoopGuide");
const Part kPause = PartOf<game::PauseMenu, &game::Farm::pause>("PauseMenu");

// Who needs whom: what a part calls on as it starts or in every frame. (What only some
// moves or buttons call on is left out: a test scene of a few parts plays without it.)
const Need kNeeds[] = {
    {kStats, kUI},    {kGuide, kUI},   {kGuide, kManager}, {kGuide, kPlayer},
    {kGuide, kStats}, {kGuide, kFlow}, {kPause, kGuide},
};

// The interface before what it shows: its stick before the player it steers, its buttons
// and counters before the plots, the progress and the hive that fill them. A plot before
// the player, whose walk it may end in the same frame (StopIK). The game's tools before
// the progress that loads one, then the pickups, and the guide, the feedback and the
// pause overlay over everything.
constexpr std::string_view kStartOrder[] = {
    "Joystick",         "ShownWhileWalking", "UIManager",           "ToolLevelLabel", "Garden",        "PointGround",
    "PlayerController", "SeedIKmotion",      "CameraController",    "Analytics",      "BeeHive",       "HoneyComb",
    "BeeShop",          "GameManager",       "HoneyFlowController", "PlayerStats",    "PlayerTrigger", "PhysicsTrigger",
    "CollectUITrigger", "FirstLoopGuide",    "RewardFeedback",      "PlotProgress",   "PauseMenu",
};

// A part tells one of a layer above through an event; this subscribes the one above, before
// any creation step raises it.
void AnswerUpwards(const game::Farm& farm) {
  if (farm.stats && farm.hive) {
    farm.stats->OnBeeCountLoaded.Subscribe(*farm.hive, [hive = farm.hive](int32_t count) { hive->RestoreBees(count); });
  }
}

}  // namespace

std::span<const std::string_view> FarmStartOrder() { return kStartOrder; }

engine::Result<void> WireFarm(engine::Scene& scene, game::Farm& farm) {
  farm.ui = scene.FindObjectOfType<game::UIManager>();
  farm.stats = scene.FindObjectOfType<game::PlayerStats>();
  farm.manager = scene.FindObjectOfType<game::GameManager>();
  farm.hive = scene.FindObjectOfType<game::BeeHive>();
  farm.flow = scene.FindObjectOfType<game::HoneyFlowController>();
  farm.player = scene.FindObjectOfType<game::PlayerController>();
  farm.camera = scene.FindObjectOfType<game::CameraController>();
  farm.guide = scene.FindObjectOfType<game::FirstLoopGuide>();
  farm.pause = scene.FindObjectOfType<game::PauseMenu>();
  farm.joystick = scene.FindObjectOfType<game::Joystick>();
  farm.save = scene.FindObjectOfType<game::FarmSave>();
  scene.SetService<game::Farm>(&farm);
  AnswerUpwards(farm);
  for (const Need& need : kNeeds) {
    if (need.user.present(farm) && !need.needed.present(farm)) {
      return engine::Failure{std::string(need.user.name) + " needs a " + need.needed.name + ", and the scene has none"};
    }
  }
  return {};
}

}  // namespace app
