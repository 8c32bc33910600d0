/*
 * Keeps the farm in the save store and rebuilds it at the start of a run. Start finds the plots
 * and the comb, decodes the stored bytes, and restores them only if they fit this scene. After
 * that, AfterFrame compares a hash of the farm's counts with the one from the last write and
 * writes again when it differs or when the game has just been paused; a paid jar asks for a write
 * too. A write gathers the scene into one reused record and encodes it into one reused string.
 * Plots, flower kinds and comb cells are stored as indices, so their order must be the same from
 * run to run.
 */
#include "resume/farm_save.h"

#include <algorithm>

#include "bees/bee.h"
#include "bees/bee_hive.h"
#include "bees/honey_comb.h"
#include "common/farm.h"
#include "common/names.h"
#include "garden/flower.h"
#include "garden/garden.h"
#include "garden/point_ground.h"
#include "guide/first_loop_guide.h"
#include "harvest/honey_flow_controller.h"
#include "harvest/player_trigger.h"
#include "platform/core/null_reference.h"
#include "platform/loop/game_control.h"
#include "platform/physics/box_collider.h"
#include "platform/store/prefs.h"
#include "player/player_controller.h"
#include "progress/player_stats.h"

namespace game {

BEEYARD_COMPONENT(FarmSave);

namespace {
// Room for the encoded record: a farm many times the default's stays below it.
constexpr size_t kMostRecordBytes = 64 << 10;

bool Has(uint8_t flags, uint8_t flag) { return (flags & flag) != 0; }

PlayerTrigger* Pickup(const Farm& farm) {
  return farm.player ? farm.player->gameObject().GetComponentInChildren<PlayerTrigger>() : nullptr;
}

// FNV-1a over the counts that move when the player would miss a change.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  void Add(int64_t n) {
    // The number goes in byte by byte, lowest first, so both its value and its place in the
    // sequence affect the hash.
    for (int i = 0; i < 8; ++i) value = (value ^ ((static_cast<uint64_t>(n) >> (8 * i)) & 0xff)) * 1099511628211ull;
  }
};

int64_t Size(const auto& list) { return static_cast<int64_t>(list.size()); }
}  // namespace

// The parts are all started (the start order puts this after them), and no bee has
// looked for work yet: the bees start after every part of the scene.
void FarmSave::Start() {
  // Fits and Restore use the lists of plots and kinds built here, so this has to come first.
  FindParts();
  const Prefs& store = Store();
  if (store.HasBytes(kKey)) {
    engine::Result<FarmRecord> farm = DecodeFarm(store.GetBytes(kKey));
    // Either the decoder's reason or the first mismatch with the scene; an empty string means that
    // the record can be restored.
    std::string misfit = farm ? Fits(*farm) : farm.Error();
    if (misfit.empty()) {
      Restore(*farm);
    } else {
      Log("the stored farm is not restored (" + misfit + "); the farm starts afresh");
    }
  }
  // Taken after the restore, so the restored counts do not themselves look like a change in the
  // first frame.
  signature_ = Signature();
  if (PlayerTrigger* pickup = Pickup(FarmOf(*this))) {
    pickup->OnJarPaid.Subscribe(*this, [this] { SaveNow(); });
  }
}

void FarmSave::FindParts() {
  Scene& scene = gameObject().scene();
  for (Garden* plot : scene.FindObjectsOfType<Garden>()) plots_.emplace_back(plot);
  // Sorting by tag gives each plot the same index in each run, whatever order the search returns.
  // It comes before the kinds are collected, because their numbering follows the order of the
  // plots.
  std::sort(plots_.begin(), plots_.end(),
            [](const Ref<Garden>& a, const Ref<Garden>& b) { return a->gameObject().Tag() < b->gameObject().Tag(); });
  comb_ = scene.FindObjectOfType<HoneyComb>();
  for (const Ref<Garden>& plot : plots_) {
    for (const Ref<PointGround>& cell : plot->Cells()) {
      // Each kind is listed once, where it first appears, and its honey gets the same index in
      // honeyKinds_. Cells planting A, A, B give A index 0 and B index 1. The save stores these
      // numbers, so a new order would change the meaning of old records.
      if (std::find(flowerKinds_.begin(), flowerKinds_.end(), cell->flower) != flowerKinds_.end()) continue;
      flowerKinds_.push_back(cell->flower);
      honeyKinds_.push_back(cell->flower->GetHoney());
    }
  }
  record_.plots.resize(plots_.size());
  ReserveForTheWholeFarm();
}

// The record's lists are filled anew at every write; held at the most a farm of this size
// can need, a write never goes to the heap however the farm grows in play.
void FarmSave::ReserveForTheWholeFarm() {
  size_t mostFlowers = 0;
  for (size_t i = 0; i < plots_.size(); ++i) {
    const size_t cells = plots_[i]->Cells().size();
    PlotRecord& plot = record_.plots[i];
    plot.cellFlags.reserve(cells);
    plot.cellFlower.reserve(cells);
    // Four flowers are allowed for each cell because the lists may still name flowers that have
    // gone besides those standing: a plot of 9 cells gets room for 36.
    plot.flowers.reserve(4 * cells);
    for (std::vector<uint16_t>& list : plot.lists) list.reserve(4 * cells);
    mostFlowers = std::max(mostFlowers, 4 * cells);
  }
  // One list serves all plots in turn, so it needs only the room of the largest.
  flowerIds_.reserve(mostFlowers);
  const size_t combCells = comb_ ? comb_->HoneyPositions.size() : 0;
  record_.comb.reserve(combCells);
  record_.jars.reserve(2 * combCells);
  bytes_.reserve(kMostRecordBytes);
}

// A record of another farm (a scene with other plots or another comb) is not forced on this one.
std::string FarmSave::Fits(const FarmRecord& farm) const {
  if (farm.plots.size() != plots_.size()) return "it has " + std::to_string(farm.plots.size()) + " plots";
  for (size_t i = 0; i < plots_.size(); ++i) {
    const PlotRecord& plot = farm.plots[i];
    if (plot.cellFlags.size() != plots_[i]->Cells().size()) return "a plot of another size";
    for (const FlowerRecord& f : plot.flowers) {
      // A flower that has gone is never instantiated, so its kind is not read and need not be
      // valid.
      if (!Has(f.flags, FlowerRecord::Gone) && f.kind >= flowerKinds_.size()) return "a flower of an unknown kind";
    }
  }
  const size_t cells = comb_ ? comb_->HoneyPositions.size() : 0;
  if (farm.comb.size() != cells) return "a comb of " + std::to_string(farm.comb.size()) + " cells";
  for (uint8_t kind : farm.comb) {
    // Honey kinds count from 1 because 0 marks a free cell, so the bound itself is allowed: with
    // two kinds, 1 and 2 pass and 3 is refused.
    if (kind > honeyKinds_.size()) return "honey of an unknown kind";
  }
  for (const JarRecord& jar : farm.jars) {
    if (jar.kind != 1 && jar.kind != 2) return "a jar of an unknown kind";
  }
  if (farm.guidePlot != FarmRecord::kNoPlot && farm.guidePlot >= plots_.size()) return "the guide follows no plot";
  return {};
}

// Plots come before the hive, which relists their flowers, and before the guide, which is handed
// one of them. Owed coins come last, because paying them writes the whole farm: done earlier, that
// write would save a half-restored one.
void FarmSave::Restore(const FarmRecord& farm) {
  for (size_t i = 0; i < plots_.size(); ++i) RestorePlot(*plots_[i], farm.plots[i]);
  if (BeeHive* hive = FarmOf(*this).hive.Get()) hive->RelistFlowers();
  RestoreComb(farm);
  RestoreJars(farm);
  if (FirstLoopGuide* guide = FarmOf(*this).guide.Get()) {
    Garden* plot = farm.guidePlot == FarmRecord::kNoPlot ? nullptr : plots_[farm.guidePlot].Get();
    guide->Resume(GuideStepFromStored(farm.guideStep), plot);
  }
  kept_ = true;
  Log("restored the farm: " + Summary(farm));
  if (farm.coinsOwed > 0) PayOwedCoins(farm.coinsOwed);
}

// Flowers come back in the form they had, without the events of getting there: the hive
// takes the restored lists whole afterwards, and each bee finds its work in its own start step.
void FarmSave::RestorePlot(Garden& plot, const PlotRecord& record) {
  Scene& scene = gameObject().scene();
  std::vector<Ref<Flower>> flowers;
  flowers.reserve(record.flowers.size());
  for (const FlowerRecord& f : record.flowers) {
    if (Has(f.flags, FlowerRecord::Gone)) {
      // An empty reference keeps the place of a flower that has gone. With flowers 0 and 2
      // standing and 1 gone, a list naming 2 would otherwise point past the end.
      flowers.emplace_back();
      continue;
    }
    const Flower& seed = *flowerKinds_[f.kind];
    Flower* flower = scene.Instantiate(seed, f.position, seed.transform().Rotation());
    flower->garden = plot;
    flower->Restore(Has(f.flags, FlowerRecord::Grown), Has(f.flags, FlowerRecord::Dry),
                    Has(f.flags, FlowerRecord::Withering), f.scale, f.deltaGrow);
    flowers.emplace_back(flower);
  }
  const std::vector<Ref<PointGround>>& cells = plot.Cells();
  for (size_t j = 0; j < cells.size(); ++j) {
    PointGround& cell = *cells[j];
    const uint8_t flags = record.cellFlags[j];
    cell.allowedToPlant = Has(flags, PlotRecord::AllowedToPlant);
    cell.allowedToWater = Has(flags, PlotRecord::AllowedToWater);
    cell.ShowGround(Has(flags, PlotRecord::Wet));
    const uint16_t f = record.cellFlower[j];
    // Indices below the flower count were ensured by the decoder, so only kNoFlower needs a case
    // of its own.
    cell.currentFlower = f == PlotRecord::kNoFlower ? Ref<Flower>() : flowers[f];
  }
  plot.PlantedFlowersCount = record.planted;
  // These must stand in the order of PlotRecord::List, because the loop uses the same number for
  // both; GatherPlot keeps the same order.
  std::vector<Ref<Flower>>* lists[] = {&plot.NotGrownFlowers, &plot.GetFlowers(), &plot.CollectedFlowers,
                                       &plot.WitheredFlowers};
  for (int l = 0; l < PlotRecord::kLists; ++l) {
    // Entries are appended in their stored order, and a flower that has gone is appended as an
    // empty reference, so the list's length is restored too.
    for (uint16_t f : record.lists[l]) lists[l]->push_back(flowers[f]);
  }
}

void FarmSave::RestoreComb(const FarmRecord& farm) {
  if (!comb_) return;
  for (size_t k = 0; k < farm.comb.size(); ++k) {
    // The stored kind is one higher than its index: a cell holding 2 gets honeyKinds_[1].
    if (farm.comb[k] != 0) comb_->RestoreHoney(comb_->HoneyPositions[k], *honeyKinds_[farm.comb[k] - 1]);
  }
}

void FarmSave::RestoreJars(const FarmRecord& farm) {
  HoneyFlowController* flow = FarmOf(*this).flow.Get();
  if (!flow) return;
  for (const JarRecord& jar : farm.jars) flow->PlaceJar(jar.kind, jar.position);
}

// The coins and the farm without the jars that earned them reach the save together.
void FarmSave::PayOwedCoins(int32_t coins) {
  PlayerStats* stats = FarmOf(*this).stats.Get();
  if (!stats) return;
  // AddMoney and Write each store a value of their own; this outer batch holds both until the
  // function ends. Write gathers coinsOwed anew, so the amount just paid is not carried into the
  // next launch.
  Prefs::Batch paid(Store());
  stats->AddMoney(coins);
  Write();
}

// Indexes the record's plots by the scene's, so it may be called only for a record that Fits has
// accepted.
std::string FarmSave::Summary(const FarmRecord& farm) const {
  std::string line;
  for (size_t i = 0; i < plots_.size(); ++i) {
    const PlotRecord& plot = farm.plots[i];
    line += plots_[i]->gameObject().Tag() + " " + std::to_string(plot.planted) + "/" +
            std::to_string(plot.cellFlags.size()) + " planted, " +
            std::to_string(plot.lists[PlotRecord::Active].size()) + " grown, " +
            std::to_string(plot.lists[PlotRecord::Collected].size()) + " collected; ";
  }
  const auto full = std::count_if(farm.comb.begin(), farm.comb.end(), [](uint8_t k) { return k != 0; });
  line += std::to_string(full) + "/" + std::to_string(farm.comb.size()) + " comb cells full, " +
          std::to_string(farm.jars.size()) + " jars standing, guide at " +
          GuideStepName(GuideStepFromStored(farm.guideStep));
  if (farm.coinsOwed > 0) line += ", " + std::to_string(farm.coinsOwed) + " coins paid for jars in the air";
  return line;
}

// The hash leaves out slow changes such as growth and the scale of a withering flower. These are
// caught by one write in the frame where a pause begins, not in each paused frame. That write
// needs kept_, so a new farm in which nothing has happened is not stored by pausing.
void FarmSave::AfterFrame() {
  const engine::GameControl* control = gameObject().scene().Service<engine::GameControl>();
  const bool paused = control && control->IsPaused();
  const bool pausedNow = paused && !wasPaused_;
  wasPaused_ = paused;
  if (Signature() != signature_ || (pausedNow && kept_)) Write();
}

// Writes even when the hash is unchanged, provided a record has been restored or written in this
// run; otherwise only when the counts have moved.
void FarmSave::SaveNow() {
  if (kept_ || Signature() != signature_) Write();
}

void FarmSave::Write() {
  Prefs& store = Store();
  // Keeps the stored bytes in one commit, and joins the caller's batch when PayOwedCoins holds
  // one.
  Prefs::Batch together(store);
  Gather();
  EncodeFarm(record_, bytes_);
  store.SetBytes(kKey, bytes_);
  // Marks these counts as saved; without this AfterFrame would write again in each following
  // frame.
  signature_ = Signature();
  kept_ = true;
}

void FarmSave::Gather() {
  const Farm& farm = FarmOf(*this);
  const FirstLoopGuide* guide = farm.guide.Get();
  // A scene without a guide is stored as having finished it.
  record_.guideStep = guide ? static_cast<int32_t>(guide->Step()) : static_cast<int32_t>(GuideStep::Done);
  // The record is reused, so the plot from the last write has to be cleared before the search.
  record_.guidePlot = FarmRecord::kNoPlot;
  for (size_t i = 0; i < plots_.size(); ++i) {
    if (guide && guide->Plot().handle() == plots_[i].handle()) record_.guidePlot = static_cast<uint8_t>(i);
    GatherPlot(*plots_[i], record_.plots[i]);
  }
  // GatherComb empties the jar list and adds the jars still being filled; GatherJars then appends
  // the standing ones. In the other order the standing jars would be lost.
  GatherComb();
  GatherJars();
}

void FarmSave::GatherPlot(const Garden& plot, PlotRecord& record) {
  record.planted = plot.PlantedFlowersCount;
  record.flowers.clear();
  // Flower indices count from 0 within each plot, so the known flowers are forgotten between
  // plots.
  flowerIds_.clear();
  record.cellFlags.clear();
  record.cellFlower.clear();
  // KindAt searches these cells while this plot's flowers are being recorded, so they are set
  // before the first call of FlowerIndex.
  cells_ = &plot.Cells();
  for (const Ref<PointGround>& cell : plot.Cells()) {
    record.cellFlags.push_back((cell->allowedToPlant ? PlotRecord::AllowedToPlant : 0) |
                               (cell->allowedToWater ? PlotRecord::AllowedToWater : 0) |
                               (cell->IsWet() ? PlotRecord::Wet : 0));
    // A flower gets its index the first time it is met, here or in the lists below. If cell 0
    // holds the first flower it becomes 0, and a list naming the same flower finds 0 again instead
    // of adding a second record.
    record.cellFlower.push_back(cell->currentFlower ? FlowerIndex(record, cell->currentFlower) : PlotRecord::kNoFlower);
  }
  const std::vector<Ref<Flower>>* lists[] = {&plot.NotGrownFlowers, &plot.GetFlowers(), &plot.CollectedFlowers,
                                             &plot.WitheredFlowers};
  for (int l = 0; l < PlotRecord::kLists; ++l) {
    record.lists[l].clear();
    for (const Ref<Flower>& flower : *lists[l]) record.lists[l].push_back(FlowerIndex(record, flower));
  }
}

// Each live flower once; a flower that has gone (withered away) is a record of its own
// wherever a list still counts it.
uint16_t FarmSave::FlowerIndex(PlotRecord& record, const Ref<Flower>& ref) {
  const Flower* flower = ref.Get();
  if (flower) {
    auto known = std::find(flowerIds_.begin(), flowerIds_.end(), flower);
    if (known != flowerIds_.end()) return static_cast<uint16_t>(known - flowerIds_.begin());
  }
  // A null is stored for a flower that has gone, so that flowerIds_ and record.flowers stay
  // equally long; the index found in one is used for the other.
  flowerIds_.push_back(flower);
  FlowerRecord& f = record.flowers.emplace_back();
  if (!flower) {
    f = {FlowerRecord::Gone};
  } else {
    f.kind = KindAt(flower->transform().Position());
    f.flags = (flower->hasGrown ? FlowerRecord::Grown : 0) | (flower->IsDry() ? FlowerRecord::Dry : 0) |
              (flower->IsWithering() ? FlowerRecord::Withering : 0);
    f.position = flower->transform().Position();
    // One axis is enough, because the record keeps a single uniform scale.
    f.scale = flower->transform().LocalScale().x;
    f.deltaGrow = flower->deltaGrow;
  }
  return static_cast<uint16_t>(record.flowers.size() - 1);
}

// Honey running off the comb is already in its jar; honey a bee carries is already in its cell.
void FarmSave::GatherComb() {
  // Sized and zeroed anew each time, so cells emptied since the last write read as free.
  record_.comb.assign(comb_ ? comb_->HoneyPositions.size() : 0, 0);
  record_.jars.clear();
  if (!comb_) return;
  const std::vector<glm::vec3>& filled = comb_->FilledPositions();
  for (size_t i = 0; i < filled.size(); ++i) {
    // The result serves as the cell's index in the record; a negative one means that the position
    // was not found, and the honey is passed over.
    const int32_t k = comb_->FreePositions.IndexOf(filled[i]);
    if (k >= 0) record_.comb[k] = HoneyKind(comb_->FilledHoney()[i].Get());
  }
  if (const HoneyFlowController* flow = FarmOf(*this).flow.Get()) {
    for (const HoneyFlowController::Flow& running : flow->Flows()) {
      const int32_t k = comb_->FreePositions.IndexOf(running.cell);
      // Runs after the filled cells are recorded, so that honey already flowing is taken out of
      // its cell. Otherwise it would return both in the comb and as a full jar.
      if (k >= 0) record_.comb[k] = 0;
      const uint8_t jar = flow->JarKindOf(*running.flowObj);
      // The jar is recorded at the place it will stand, though it is still being filled, so a
      // restored farm has no flow to resume.
      if (jar != 0 && running.upBase) record_.jars.push_back({jar, flow->JarPlace(*running.upBase)});
    }
  }
  if (const BeeHive* hive = FarmOf(*this).hive.Get()) {
    for (const Ref<Bee>& bee : hive->ActiveBees) {
      const GameObject* honey = bee ? bee->CarriedHoney() : nullptr;
      const int32_t k = honey ? comb_->FreePositions.IndexOf(bee->CombCellPos) : -1;
      // The bee's load is stored in the cell it is heading for, so honey in flight is not lost
      // with the bee.
      if (k >= 0) record_.comb[k] = HoneyKind(honey);
    }
  }
}

// Jars standing, and the coins of those in the air (their collider is off while they rise).
void FarmSave::GatherJars() {
  record_.coinsOwed = 0;
  const HoneyFlowController* flow = FarmOf(*this).flow.Get();
  if (!flow) return;
  // From the jars the flow placed, not a search of the scene: this runs whenever the farm changes.
  for (const Ref<GameObject>& placed : flow->PlacedJars()) {
    const GameObject* jar = placed.Get();
    // Jars that have been destroyed or hidden must not come back with the next launch.
    if (!jar || jar->IsBeingDestroyed() || !jar->ActiveInHierarchy()) continue;
    const uint8_t kind = jar->CompareTag(tags::HoneyJar) ? 1 : jar->CompareTag(tags::HoneyJar2) ? 2 : 0;
    if (kind == 0) continue;
    for (Component* component : jar->Components()) {
      const auto* c = ComponentAs<BoxCollider>(component);
      if (!c) continue;
      if (c->enabled()) {
        record_.jars.push_back({kind, jar->transform().Position()});
      } else {
        // A rising jar has been picked up but not yet paid, so its worth is added to the debt that
        // Restore pays, and the jar itself is not recorded.
        record_.coinsOwed += PlayerTrigger::CoinsOf(*jar);
      }
    }
  }
}

// A flower stands where its cell planted it, and is of the kind that cell plants.
uint8_t FarmSave::KindAt(glm::vec3 position) const {
  for (const Ref<PointGround>& cell : *cells_) {
    if (!math::SamePosition(cell->transform().Position(), position)) continue;
    const auto kind = std::find(flowerKinds_.begin(), flowerKinds_.end(), cell->flower);
    return static_cast<uint8_t>(kind == flowerKinds_.end() ? 0 : kind - flowerKinds_.begin());
  }
  return 0;
}

// Compares the object itself with the known honeys and returns its index plus one, so that 0 stays
// free for an empty cell; honey of no known kind therefore also reads as empty.
uint8_t FarmSave::HoneyKind(const GameObject* honey) const {
  for (size_t i = 0; i < honeyKinds_.size(); ++i) {
    if (honeyKinds_[i].Get() == honey) return static_cast<uint8_t>(i + 1);
  }
  return 0;
}

// Only counts are hashed, which keeps the check cheap enough for each frame. A flower that ripens
// moves from one list to another, say from 3 and 1 to 2 and 2, so the hash changes although the
// total does not.
uint64_t FarmSave::Signature() const {
  Hash h;
  for (const Ref<Garden>& ref : plots_) {
    Garden& plot = *ref;
    h.Add(plot.PlantedFlowersCount);
    h.Add(Size(plot.NotGrownFlowers));
    h.Add(Size(plot.GetFlowers()));
    h.Add(Size(plot.CollectedFlowers));
    h.Add(Size(plot.WitheredFlowers));
  }
  if (comb_) h.Add(Size(comb_->FilledPositions()));
  const Farm& farm = FarmOf(*this);
  if (const HoneyFlowController* flow = farm.flow.Get()) h.Add(flow->FlowingCount());
  // Counts pickups, since taking a standing jar changes none of the plot or comb counts above.
  if (const PlayerTrigger* pickup = Pickup(farm)) h.Add(pickup->JarsPickedUp());
  if (const FirstLoopGuide* guide = farm.guide.Get()) h.Add(static_cast<int64_t>(guide->Step()));
  return h.value;
}

Prefs& FarmSave::Store() const {
  if (Prefs* store = gameObject().scene().Service<Prefs>()) return *store;
  throw NullReferenceError("FarmSave: the scene has no save store");
}

}  // namespace game
