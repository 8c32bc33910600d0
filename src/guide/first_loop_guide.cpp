#include "guide/first_loop_guide.h"

#include <algorithm>

#include "analytics/product_events.h"
#include "bees/bee_shop.h"
#include "bees/honey_comb.h"
#include "common/farm.h"
#include "common/names.h"
#include "garden/garden.h"
#include "harvest/honey_flow_controller.h"
#include "harvest/player_trigger.h"
#include "platform/physics/box_collider.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "player/player_controller.h"
#include "progress/game_manager.h"
#include "progress/player_stats.h"
#include "ui/collect_ui_trigger.h"
#include "ui/pause_menu.h"
#include "ui/ui_manager.h"

namespace game {

BEEYARD_COMPONENT(FirstLoopGuide);

namespace {
constexpr const char* kStepKey = "guide_step";
constexpr float kArrowGap = 6.0f;  // canvas units between a button's top and the arrow

int32_t CellsOf(const Garden& plot) { return plot.Rows * plot.Columns; }

// Planted flowers that have grown, whether the bees have taken them yet or not.
int GrownIn(Garden& plot) { return static_cast<int>(plot.GetFlowers().size() + plot.CollectedFlowers.size()); }

bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

bool Walking(const Farm& farm) { return farm.manager->mode() == GameManager::Mode::Walking; }

const PlayerTrigger* Pickup(const Farm& farm) {
  return farm.player->gameObject().GetComponentInChildren<PlayerTrigger>();
}
}  // namespace

void FirstLoopGuide::Reflect(Fields<FirstLoopGuide>& f) {
  f.Field("Banner", &FirstLoopGuide::Banner)
      .Field("Line", &FirstLoopGuide::Line)
      .Field("ButtonArrow", &FirstLoopGuide::ButtonArrow)
      .Field("WorldArrow", &FirstLoopGuide::WorldArrow);
}

// Creation steps all run before the progress store writes "upgrade_level" (before its
// first frame), so a save without it is a first launch. A save from before the guide
// existed has it, and its player needs no guide.
void FirstLoopGuide::Awake() {
  const Prefs& store = Store();
  if (store.HasKey(kStepKey)) {
    step_ = GuideStepFromStored(store.Get(kStepKey, 0));
    reported_ = step_;  // shown before; a first launch's goes out with the first frame
  } else {
    step_ = store.HasKey(keys::upgrade_level) ? GuideStep::Done : GuideStep::EnterPlot;
    Store().Set(kStepKey, static_cast<int32_t>(step_));
  }
  // Without a farm kept in the save, plots, comb and jars start afresh and only the last
  // step lives on; a kept farm brings its own step back (FarmSave, before the first frame).
  if (step_ < GuideStep::BuyUpgrade) step_ = GuideStep::EnterPlot;
  Show();
  if (PauseMenu* pause = FarmOf(*this).pause.Get()) pause->OnGuideAgain.Subscribe(*this, [this] { ShowAgain(); });
}

void FirstLoopGuide::Start() {
  Scene& scene = gameObject().scene();
  for (Garden* plot : scene.FindObjectsOfType<Garden>()) plots_.emplace_back(plot);
  std::sort(plots_.begin(), plots_.end(),
            [](const Ref<Garden>& a, const Ref<Garden>& b) { return a->gameObject().Tag() < b->gameObject().Tag(); });
  shop_ = scene.FindObjectOfType<BeeShop>();
  station_ = scene.FindObjectOfType<CollectUITrigger>();
  comb_ = scene.FindObjectOfType<HoneyComb>();
}

// After every update of the frame, so the guide reads the farm as this frame left it. One
// step a frame: a step already done when it comes up still ends at once.
void FirstLoopGuide::LateUpdate() {
  ReportStep();
  if (step_ == GuideStep::Done) return;
  if (StepDone()) GoTo(static_cast<GuideStep>(static_cast<int32_t>(step_) + 1));
  Show();
}

// The steps up to the bees' work are about the plot the player first walked into: without
// one they start at the first step.
void FirstLoopGuide::Resume(GuideStep step, Garden* plot) {
  plot_ = plot;
  GoTo(!plot && step <= GuideStep::BeesWorking ? GuideStep::EnterPlot : step);
  Show();
}

void FirstLoopGuide::ShowAgain() {
  plot_ = nullptr;
  GoTo(GuideStep::EnterPlot);
  Show();
}

void FirstLoopGuide::GoTo(GuideStep step) {
  step_ = step;
  Store().Set(kStepKey, static_cast<int32_t>(step_));
  ReportStep();
}

// Each step the guide comes to, once: numbered from 1, as a funnel counts them.
void FirstLoopGuide::ReportStep() {
  if (reported_ == step_) return;
  reported_ = step_;
  ProductEvents::GuideStep(static_cast<int32_t>(step_) + 1, GuideStepName(step_));
}

bool FirstLoopGuide::StepDone() {
  const UIManager& ui = *FarmOf(*this).ui;
  Garden* plot = plot_.Get();
  switch (step_) {
    case GuideStep::EnterPlot: plot_ = FarmOf(*this).player->GetGarden(); return plot_ != nullptr;
    case GuideStep::PressPlant: return ui.Is_plant_B_On || plot->PlantedFlowersCount >= CellsOf(*plot);
    case GuideStep::PlantSoil: return plot->PlantedFlowersCount >= CellsOf(*plot);
    case GuideStep::PressWater: return ui.Is_water_B_On || plot->currentState == GardenState::Collecting;
    case GuideStep::WaterSoil: return plot->currentState == GardenState::Collecting;
    case GuideStep::BuyBee: return FarmOf(*this).stats->bee_count > 0;
    // The plot's honey is on the comb, or the player is at the comb already.
    case GuideStep::BeesWorking: return FullCells() >= CellsOf(*plot) || (!Walking(FarmOf(*this)) && FullCells() > 0);
    case GuideStep::RideTool: return !Walking(FarmOf(*this));
    case GuideStep::ScrapeCells: return CellsToScrape() == 0;
    case GuideStep::PickUpJars:
      return Pickup(FarmOf(*this))->JarsPickedUp() > 0 && FarmOf(*this).flow->FlowingCount() == 0 && !JarsStanding();
    case GuideStep::BuyUpgrade: return FarmOf(*this).stats->upgrdLvl > 1;
    case GuideStep::Done: return true;
  }
  return true;
}

void FirstLoopGuide::Show() {
  const bool showing = step_ != GuideStep::Done;
  Banner->SetActive(showing);
  if (!showing) {
    ButtonArrow->SetActive(false);
    WorldArrow->SetActive(false);
    return;
  }
  // Before the first frame the farm's parts are not all found yet; the line waits for them.
  if (!comb_) return;
  PointAt(Hint());
}

FirstLoopGuide::Pointer FirstLoopGuide::Hint() {
  const UIManager& ui = *FarmOf(*this).ui;
  Garden* plot = plot_.Get();
  switch (step_) {
    case GuideStep::EnterPlot: {
      Say("Walk into a plot");
      Garden* next = NextPlot();
      return next ? Pointer{nullptr, true, next->transform().Position()} : Pointer{};
    }
    case GuideStep::PressPlant:
      if (Shown(ui.currentPlantButton)) return Say("Press PLANT"), Pointer{ui.currentPlantButton.Get()};
      return PlotHint("Walk back into the plot");
    case GuideStep::PlantSoil:
      SayCount("Walk over the soil to plant", plot->PlantedFlowersCount, CellsOf(*plot));
      return PlotHint(nullptr);
    case GuideStep::PressWater:
      if (Shown(ui.WaterButton)) return Say("Press WATER"), Pointer{ui.WaterButton.Get()};
      return PlotHint("Walk back into the plot");
    case GuideStep::WaterSoil:
      SayCount("Walk over the soil to water", GrownIn(*plot), CellsOf(*plot));
      return PlotHint(nullptr);
    case GuideStep::BuyBee:
      Say("Buy a bee at the bee shop");
      if (Shown(shop_->BuyButton_B)) return Pointer{shop_->BuyButton_B.Get()};
      return {nullptr, true, shop_->transform().Position()};
    case GuideStep::BeesWorking:
      SayCount("The bees are working", std::min(FullCells(), CellsOf(*plot)), CellsOf(*plot));
      said_ += " collected";
      return PlotHint(nullptr);
    case GuideStep::RideTool: return StationHint("Ride the scraping tool: SCRAPE at the station");
    case GuideStep::ScrapeCells:
      if (Walking(FarmOf(*this))) return StationHint("Ride the tool again to scrape the honey");
      Say("Press the tool down on the full cells: ");
      said_ += std::to_string(CellsToScrape());
      said_ += " left";
      return {nullptr, true, AFullCell()};
    case GuideStep::PickUpJars: return JarHint();
    case GuideStep::BuyUpgrade:
      if (Shown(ui.UpgradeButton)) return Say("Buy an upgrade for your tool"), Pointer{ui.UpgradeButton.Get()};
      return StationHint("Buy an upgrade at the station");
    case GuideStep::Done: break;
  }
  return {};
}

// A null line keeps the line already said.
FirstLoopGuide::Pointer FirstLoopGuide::PlotHint(const char* line) {
  if (line) Say(line);
  return {nullptr, true, plot_->transform().Position()};
}

FirstLoopGuide::Pointer FirstLoopGuide::StationHint(const char* line) {
  const UIManager& ui = *FarmOf(*this).ui;
  Say(line);
  if (Shown(ui.ScrapeButton) && step_ != GuideStep::BuyUpgrade) return {ui.ScrapeButton.Get()};
  return {nullptr, true, station_->transform().Position()};
}

FirstLoopGuide::Pointer FirstLoopGuide::JarHint() {
  if (!Walking(FarmOf(*this))) {
    Say("Press BACK to walk to the jars");
    return {FarmOf(*this).ui->BackButton.Get()};
  }
  Say("Pick up the honey jars");
  const glm::vec3 player = FarmOf(*this).player->transform().Position();
  Pointer nearest;
  float best = 0.0f;
  for (const BoxCollider* jar : StandingJars()) {
    const glm::vec3 at = jar->transform().Position();
    const float d = glm::distance(at, player);
    if (!nearest.atPlace || d < best) nearest = {nullptr, true, at}, best = d;
  }
  return nearest;
}

void FirstLoopGuide::PointAt(const Pointer& pointer) {
  if (Line->text != said_) Line->text = said_;  // into the room the line already has
  ButtonArrow->SetActive(pointer.button != nullptr);
  WorldArrow->SetActive(pointer.atPlace);
  if (pointer.atPlace) WorldArrow->transform().SetPosition(pointer.place);
  if (!pointer.button) return;
  // Just over the button's top edge, pointing down at it.
  const UIRect* rect = pointer.button->GetComponent<UIRect>();
  const UIRect* arrow = ButtonArrow->GetComponent<UIRect>();
  const glm::vec3 at = pointer.button->transform().Position();
  const float scale = rect->PixelSize().y / std::max(rect->size.y, 1.0f);
  const float lift = (rect->size.y + arrow->size.y) / 2.0f + kArrowGap;
  ButtonArrow->transform().SetPosition({at.x, at.y + lift * scale, at.z});
}

void FirstLoopGuide::Say(const char* line) { said_.assign(line); }

void FirstLoopGuide::SayCount(const char* line, int done, int of) {
  said_.assign(line);
  said_ += ": ";
  said_ += std::to_string(done);
  said_ += '/';
  said_ += std::to_string(of);
}

// The plot a player would walk into first: the first one still waiting to be planted.
Garden* FirstLoopGuide::NextPlot() const {
  for (const Ref<Garden>& plot : plots_) {
    if (plot && plot->PlantedFlowersCount < CellsOf(*plot)) return plot.Get();
  }
  return plots_.empty() ? nullptr : plots_.front().Get();
}

int FirstLoopGuide::FullCells() const { return static_cast<int>(comb_->FilledPositions().size()); }

// A scraped cell stays full until its honey has run down to the ground.
int FirstLoopGuide::CellsToScrape() const { return FullCells() - FarmOf(*this).flow->FlowingCount(); }

// The lowest full cell, the first a player would reach pressing down.
glm::vec3 FirstLoopGuide::AFullCell() const {
  const std::vector<glm::vec3>& full = comb_->FilledPositions();
  if (full.empty()) return comb_->transform().Position();
  return *std::min_element(full.begin(), full.end(), [](glm::vec3 a, glm::vec3 b) { return a.y < b.y; });
}

// A jar picked up has its collider switched off while it flies to the player.
const engine::PooledVector<BoxCollider*>& FirstLoopGuide::StandingJars() {
  gameObject().scene().FindObjectsOfType(jars_);
  std::erase_if(jars_, [](const BoxCollider* c) {
    const GameObject& o = c->gameObject();
    return !c->enabled() || !(o.CompareTag(tags::HoneyJar) || o.CompareTag(tags::HoneyJar2));
  });
  return jars_;
}

Prefs& FirstLoopGuide::Store() const {
  if (Prefs* store = gameObject().scene().Service<Prefs>()) return *store;
  throw NullReferenceError("FirstLoopGuide: the scene has no save store");
}

}  // namespace game
