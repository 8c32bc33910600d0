#include "app/farm_wiring.h"

#include "bees/bee_hive.h"
#include "garden/garden.h"
#include "guide/first_loop_guide.h"
#include "harvest/honey_flow_controller.h"
#include "harvest/player_trigger.h"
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

// A part tells one of a layer above through an event; these subscribe the ones above, before
// any creation step raises one. Where two answer one event, they answer in the order the
// steps must run.

// The player hears first that it walked into a plot, as the interface shows the plot's
// buttons only to a player inside; the interface hears first of a new state, as the
// player's work that stops shows the new state's tag.
void AnswerThePlots(const engine::Scene& scene, const game::Farm& farm) {
  using engine::Ref;
  for (game::Garden* found : scene.FindObjectsOfType<game::Garden>()) {
    Ref<game::Garden> plot(found);
    if (Ref<game::PlayerController> player = farm.player) {
      plot->OnPlayerEntered.Subscribe(*player, [player, plot] { player->EnterGarden(*plot); });
    }
    if (Ref<game::UIManager> ui = farm.ui) {
      plot->OnPlayerEntered.Subscribe(*ui, [ui, plot] { ui->ShowPlotButtons(*plot); });
      plot->OnPlayerLeft.Subscribe(*ui, [ui] { ui->HidePlotButtons(); });
      plot->OnStateChanged.Subscribe(*ui, [ui, plot] { ui->ChangeGardenTag(*plot); });
      plot->OnReplantable.Subscribe(*ui, [ui, plot] { ui->OfferReplanting(*plot); });
      plot->OnFullyPlanted.Subscribe(*ui, [ui] { ui->SetWaterButtonActive(true); });
      plot->OnToolTouch.Subscribe(*ui, [ui](game::PointGround& cell) { ui->WorkCell(cell); });
    }
    if (Ref<game::PlayerController> player = farm.player) {
      plot->OnPlayerLeft.Subscribe(*player, [player] { player->LeaveGarden(); });
      plot->OnStateChanged.Subscribe(*player, [player, plot] { player->StopWorkIn(*plot); });
    }
  }
}

// The interface shows the buttons of the camera's views; the game manager lets the player
// walk again once the camera follows it.
void AnswerTheCamera(const game::Farm& farm) {
  game::CameraController* camera = farm.camera.Get();
  if (!camera) return;
  if (engine::Ref<game::UIManager> ui = farm.ui) {
    camera->OnLeavingFollowView.Subscribe(*ui, [ui] { ui->HideFollowViewButtons(); });
    camera->OnFollowing.Subscribe(*ui, [ui] { ui->HideBackButton(); });
    camera->OnViewReached.Subscribe(*ui, [ui](bool followView) { ui->ShowButtonOfView(followView); });
  }
  if (engine::Ref<game::GameManager> manager = farm.manager) {
    camera->OnViewReached.Subscribe(*manager, [manager](bool followView) { manager->SetPlayerActive(followView); });
  }
}

// The interface's counters and prices, and the coin fly-in that pays for a jar.
void AnswerTheCounters(const engine::Scene& scene, const game::Farm& farm) {
  engine::Ref<game::UIManager> ui = farm.ui;
  if (!ui) return;
  if (engine::Ref<game::PlayerStats> stats = farm.stats) {
    stats->OnCountsLoaded.Subscribe(*ui, [ui, stats] {
      ui->UpdateBeeCountText(std::to_string(stats->bee_count));
      ui->UpdateMoneyText(std::to_string(stats->GetMoneyCount()));
    });
    stats->OnMoneyChanged.Subscribe(*ui, [ui](int32_t money) { ui->UpdateMoneyText(std::to_string(money)); });
  }
  if (game::GameManager* manager = farm.manager.Get()) {
    manager->OnUpgradePriceChanged.Subscribe(
        *ui, [ui](int32_t price) { ui->UpdateUpgradePrice_txt(std::to_string(price)); });
  }
  for (game::PlayerTrigger* pickup : scene.FindObjectsOfType<game::PlayerTrigger>()) {
    pickup->OnPaying.Subscribe(
        *ui, [ui](engine::Ref<engine::Transform> jar, int32_t coins) { ui->InstianteMoney(jar, coins); });
  }
}

void AnswerUpwards(const engine::Scene& scene, const game::Farm& farm) {
  if (farm.stats && farm.hive) {
    farm.stats->OnBeeCountLoaded.Subscribe(*farm.hive, [hive = farm.hive](int32_t count) { hive->RestoreBees(count); });
  }
  AnswerThePlots(scene, farm);
  AnswerTheCamera(farm);
  AnswerTheCounters(scene, farm);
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
  AnswerUpwards(scene, farm);
  for (const Need& need : kNeeds) {
    if (need.user.present(farm) && !need.needed.present(farm)) {
      return engine::Failure{std::string(need.user.name) + " needs a " + need.needed.name + ", and the scene has none"};
    }
  }
  return {};
}

}  // namespace app
