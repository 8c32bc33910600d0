#include "guide/first_loop_guide.h"

#include <algorithm>

#include "analytics/product_events.h"
#include "bees/bee_shop.h"
#include "bees/honey_comb.h"
#include "common/farm.h"
#include "common/names.h"
#include "garden/garden.h"
#include "guide/arrow_place.h"
#include "harvest/honey_flow_controller.h"
#include "harvest/player_trigger.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_image.h"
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
constexpr float kArrowGap = 6.0f;      // canvas units between the arrow and what it points at
constexpr float kPlaceLift = 0.5f;     // metres above a place's foot that the arrow points at
constexpr float kDragLength = 170.0f;  // canvas units the finger drags down
constexpr float kDragSeconds = 1.4f;   // one drag, from touching down to lifting off
constexpr float kFingerAlpha = 0.94f;  // the finger over the comb, a little see-through
constexpr int kNotCounted = -1;        // the comb's full cells, before the first look on the tool

int32_t CellsOf(const Garden& plot) { return plot.Rows * plot.Columns; }

// Planted flowers that have grown, whether the bees have taken them yet or not.
int GrownIn(Garden& plot) { return static_cast<int>(plot.GetFlowers().size() + plot.CollectedFlowers.size()); }

bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

bool Walking(const Farm& farm) { return farm.manager->mode() == GameManager::Mode::Walking; }

GameManager::Mode ModeOf(const Farm& farm) { return farm.manager->mode(); }

// The scale from canvas units to screen pixels, read off an element of the canvas.
float CanvasScale(const UIRect& rect) { return rect.PixelSize().y / std::max(rect.size.y, 1.0f); }

void SayNumber(std::string& said, const char* text, int number) {
  said += text;
  said += std::to_string(number);
}

const PlayerTrigger* Pickup(const Farm& farm) {
  return farm.player->gameObject().GetComponentInChildren<PlayerTrigger>();
}
}  // namespace

void FirstLoopGuide::Reflect(Fields<FirstLoopGuide>& f) {
  f.Field("Banner", &FirstLoopGuide::Banner)
      .Field("Line", &FirstLoopGuide::Line)
      .Field("Arrow", &FirstLoopGuide::Arrow)
      .Field("Finger", &FirstLoopGuide::Finger)
      .Field("GoalCard", &FirstLoopGuide::GoalCard)
      .Field("GoalLine", &FirstLoopGuide::GoalLine);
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
  if (step_ != GuideStep::Done && StepDone()) GoTo(static_cast<GuideStep>(static_cast<int32_t>(step_) + 1));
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
  if (step == GuideStep::ScrapeCells) fullAtScrapeStart_ = kNotCounted;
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
  // Before the first frame the farm's parts are not all found yet; the line waits for them.
  if (!comb_) {
    Arrow->SetActive(false);
    GoalCard->SetActive(false);
    return;
  }
  if (!showing) {
    Arrow->SetActive(false);
    Finger->SetActive(false);
    ShowGoal();
    return;
  }
  GoalCard->SetActive(false);
  PointAt(Hint());
}

FirstLoopGuide::Pointer FirstLoopGuide::Hint() {
  const UIManager& ui = *FarmOf(*this).ui;
  Garden* plot = plot_.Get();
  const bool walking = Walking(FarmOf(*this));
  switch (step_) {
    case GuideStep::EnterPlot: {
      if (!walking) return WalkFirst("walk into a plot");
      Say("Walk into a plot");
      Garden* next = NextPlot();
      return next ? Pointer{nullptr, true, next->transform().Position()} : Pointer{};
    }
    case GuideStep::PressPlant:
      if (!walking) return WalkFirst("plant your plot");
      return PressHint(ui.currentPlantButton.Get(), "Press PLANT");
    case GuideStep::PlantSoil:
      if (!walking) return WalkFirst("plant your plot");
      // Leaving the plot ends the planting: PLANT again, back in it.
      if (!ui.Is_plant_B_On) return PressHint(ui.currentPlantButton.Get(), "Press PLANT");
      SayCount("Walk over the soil to plant", plot->PlantedFlowersCount, CellsOf(*plot));
      return PlotHint(nullptr);
    case GuideStep::PressWater:
      if (!walking) return WalkFirst("water your plot");
      return PressHint(ui.WaterButton.Get(), "Press WATER");
    case GuideStep::WaterSoil:
      if (!walking) return WalkFirst("water your plot");
      if (!ui.Is_water_B_On) return PressHint(ui.WaterButton.Get(), "Press WATER");
      SayCount("Walk over the soil to water", GrownIn(*plot), CellsOf(*plot));
      return PlotHint(nullptr);
    case GuideStep::BuyBee:
      if (!walking) return WalkFirst("buy a bee");
      Say("Buy a bee at the bee shop");
      if (Shown(shop_->BuyButton_B)) return Pointer{shop_->BuyButton_B.Get()};
      return {nullptr, true, shop_->transform().Position()};
    case GuideStep::BeesWorking:
      // What the bee does and where it shows: the comb fills as the flowers are taken.
      SayCount("Your bee brings nectar to the comb. Watch it fill", std::min(FullCells(), CellsOf(*plot)),
               CellsOf(*plot));
      return {nullptr, true, comb_->transform().Position()};
    case GuideStep::RideTool:
      if (Shown(ui.ScrapeButton)) return Say("Press SCRAPE to ride the tool"), Pointer{ui.ScrapeButton.Get()};
      return StationHint("Walk to the station to ride the scraping tool");
    case GuideStep::ScrapeCells: return ScrapeHint();
    case GuideStep::PickUpJars: return JarHint();
    case GuideStep::BuyUpgrade:
      if (!walking) return WalkFirst("upgrade your tool");
      if (Shown(ui.UpgradeButton)) return Say("Buy an upgrade for your tool"), Pointer{ui.UpgradeButton.Get()};
      if (Shown(ui.UpgradeButton_inactive)) {
        Say("");
        SayNumber(said_, "Your tool's upgrade costs ", FarmOf(*this).manager->GetUpgradePrice());
        said_ += " coins";
        return {ui.UpgradeButton_inactive.Get()};
      }
      return StationHint("Walk to the station to upgrade your tool");
    case GuideStep::Done: break;
  }
  return {};
}

// A step done on foot, asked while the player rides the tool or is on the way to or from it.
FirstLoopGuide::Pointer FirstLoopGuide::WalkFirst(const char* then) {
  const Ref<GameObject>& back = FarmOf(*this).ui->BackButton;
  switch (ModeOf(FarmOf(*this))) {
    case GameManager::Mode::Returning: Say("Getting off the tool..."); return {};
    case GameManager::Mode::Scraping:
      if (Shown(back)) break;
      [[fallthrough]];  // BACK shows once the tool has settled on the comb
    default: Say("Getting onto the tool..."); return {};
  }
  said_.assign("Press BACK to get off the tool, then ");
  said_ += then;
  return {back.Get()};
}

// On the tool, the drag itself is shown over the comb until the first cells are scraped.
FirstLoopGuide::Pointer FirstLoopGuide::ScrapeHint() {
  const UIManager& ui = *FarmOf(*this).ui;
  switch (ModeOf(FarmOf(*this))) {
    case GameManager::Mode::Walking:
      if (Shown(ui.ScrapeButton)) return Say("Press SCRAPE to ride the tool again"), Pointer{ui.ScrapeButton.Get()};
      return StationHint("Walk to the station to ride the tool again");
    case GameManager::Mode::Jumping: Say("Getting onto the tool..."); return {};
    case GameManager::Mode::Returning: Say("Getting off the tool..."); return {};
    case GameManager::Mode::Scraping: break;
  }
  Say("Drag down on the comb to scrape the full cells: ");
  said_ += std::to_string(CellsToScrape());
  said_ += " left";
  if (fullAtScrapeStart_ == kNotCounted) fullAtScrapeStart_ = FullCells();
  const bool scraped = FarmOf(*this).flow->FlowingCount() > 0 || FullCells() < fullAtScrapeStart_;
  if (scraped) fullAtScrapeStart_ = 0;  // once is enough: the finger does not come back
  const bool finger = fullAtScrapeStart_ > 0;
  return {nullptr, !finger, AFullCell(), finger};
}

// The plot's button while the player is in the plot the guide follows, else the way back.
FirstLoopGuide::Pointer FirstLoopGuide::PressHint(const GameObject* button, const char* line) {
  const bool inPlot = FarmOf(*this).player->GetGarden().Get() == plot_.Get();
  if (inPlot && button && button->ActiveInHierarchy()) return Say(line), Pointer{button};
  return PlotHint("Walk back into the plot");
}

// A null line keeps the line already said.
FirstLoopGuide::Pointer FirstLoopGuide::PlotHint(const char* line) {
  if (line) Say(line);
  return {nullptr, true, plot_->transform().Position()};
}

FirstLoopGuide::Pointer FirstLoopGuide::StationHint(const char* line) {
  Say(line);
  return {nullptr, true, station_->transform().Position()};
}

FirstLoopGuide::Pointer FirstLoopGuide::JarHint() {
  if (!Walking(FarmOf(*this))) return WalkFirst("pick up the honey jars");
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
  ShowFinger(pointer.finger);
  PlaceArrow(pointer);
}

void FirstLoopGuide::PlaceArrow(const Pointer& pointer) {
  const Camera* camera = Camera::main();
  const bool shown = pointer.button || (pointer.atPlace && camera);
  Arrow->SetActive(shown);
  if (!shown) return;
  // The arrow's glyph as drawn, which may reach past its rectangle; the words but its own.
  ListDrawnTexts(gameObject().scene(), words_);
  glm::vec2 size = Arrow->GetComponent<UIRect>()->PixelSize();
  for (const DrawnText& w : words_) {
    if (w.object == Arrow.Get()) size = glm::max(size, w.max - w.min);
  }
  std::erase_if(words_, [this](const DrawnText& w) { return w.object == Arrow.Get(); });
  const float scale = CanvasScale(*Arrow->GetComponent<UIRect>());
  const ArrowRoom room{Screen::SafeOrigin(), Screen::SafeOrigin() + Screen::SafeSize(), size, kArrowGap * scale,
                       words_};
  ArrowPlace place;
  if (pointer.button) {
    const UIRect& rect = *pointer.button->GetComponent<UIRect>();
    const glm::vec2 at(pointer.button->transform().Position()), half = rect.PixelSize() * 0.5f;
    place = ArrowBeside(at - half, at + half, room);
  } else {
    const glm::vec3 seen = camera->WorldToScreenPoint(pointer.place + glm::vec3(0.0f, kPlaceLift, 0.0f));
    const glm::vec2 at(seen);
    const bool behind = seen.z <= 0.0f;
    place = !behind && OnScreen(at, room) ? ArrowBeside(at, at, room) : ArrowAtEdge(at, behind, room);
  }
  const glm::vec3 was = Arrow->transform().Position();
  Arrow->transform().SetPosition({place.centre.x, place.centre.y, was.z});
  UIText& glyph = *Arrow->GetComponent<UIText>();
  if (glyph.text != ArrowGlyph(place.way)) glyph.text = ArrowGlyph(place.way);
}

// A fingertip that touches down over the lowest full cell, drags down and lifts off, again
// and again: the one gesture that scrapes.
void FirstLoopGuide::ShowFinger(bool shown) {
  const Camera* camera = Camera::main();
  Finger->SetActive(shown && camera);
  if (!shown || !camera) return;
  const glm::vec3 cell = camera->WorldToScreenPoint(AFullCell());
  const float scale = CanvasScale(*Finger->GetComponent<UIRect>());
  const float t = static_cast<float>(std::fmod(Time::time(), static_cast<double>(kDragSeconds))) / kDragSeconds;
  const float drag = std::clamp((t - 0.15f) / 0.65f, 0.0f, 1.0f);  // still, then down, then still
  const float y = cell.y + kDragLength * scale * (0.5f - drag);
  const glm::vec3 was = Finger->transform().Position();
  Finger->transform().SetPosition({cell.x, y, was.z});
  // Fading in as it touches down and out as it lifts, tip and finger alike.
  const float opacity = t < 0.1f ? t / 0.1f : t > 0.85f ? std::max(0.0f, (1.0f - t) / 0.15f) : 1.0f;
  Finger->GetComponent<UIImage>()->color.w = opacity;
  for (Transform* part : Finger->transform().Children()) {
    if (UIImage* image = part->gameObject().GetComponent<UIImage>()) image->color.w = opacity * kFingerAlpha;
  }
}

// The cheaper of the next bee and the next tool level, while either is for sale.
void FirstLoopGuide::ShowGoal() {
  const Farm& farm = FarmOf(*this);
  const bool bee = shop_ && shop_->bee_count <= shop_->max_bee_count;
  const bool tool = farm.manager->UpgradeForSale();
  GoalCard->SetActive(bee || tool);
  if (!bee && !tool) return;
  const int beePrice = bee ? shop_->GetCurrentBeePrice() : 0;
  const int toolPrice = tool ? farm.manager->GetUpgradePrice() : 0;
  const bool beeFirst = bee && (!tool || beePrice <= toolPrice);
  const int price = beeFirst ? beePrice : toolPrice;
  said_.assign("Next goal: ");
  SayNumber(said_, beeFirst ? "bee " : "tool level ", beeFirst ? shop_->bee_count : farm.stats->upgrdLvl + 1);
  SayNumber(said_, " for ", price);
  const int missing = price - farm.stats->GetMoneyCount();
  if (missing > 0) {
    SayNumber(said_, " coins, ", missing);
    said_ += " to go";
  } else {
    said_ += beeFirst ? " coins: buy it at the bee shop" : " coins: upgrade at the station";
  }
  if (GoalLine->text != said_) GoalLine->text = said_;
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
