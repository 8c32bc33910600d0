#pragma once
// Keeps the farm across launches: what the player made (the plots' cells and flowers, the
// comb's honey, the jars standing, the guide's step) goes into the save as one record
// beside the progress keys, and comes back at the next launch before any bee starts work.
// The record is written at the end of a frame in which the farm changed in a way the
// player would miss, and whenever the game pauses, is hidden or quits.
//
// What cannot be taken up half-way comes back at its nearest sound state: a bee's trip
// begins again at the hive (its flower ready to collect, its comb cell free), honey a bee
// carries is in its comb cell, honey running off the comb stands in its jar, a jar in the
// air is paid, a half-scraped cell is full, a fade of the ground or a flower shows its end.
#include <string>
#include <vector>

#include "common/engine.h"
#include "resume/farm_record.h"

namespace engine {
class Prefs;
}  // namespace engine

namespace game {

class Flower;
class Garden;
class HoneyComb;
class PointGround;

class FarmSave : public Component {
 public:
  // The save's record of the farm.
  static constexpr const char* kKey = "farm";

  void Start() override;

  // Called once every frame has run: writes the farm if it changed, or the game just paused.
  void AfterFrame();
  // Writes the farm as it stands now, within any batch the caller holds open; a farm that
  // is still as a first launch left it, with no record kept yet, is not written.
  void SaveNow();

  // 1 + the place of a honey template among the farm's, as the record keeps it; 0: none.
  uint8_t HoneyKind(const GameObject* honey) const;

  static void Reflect(Fields<FarmSave>&) {}

 private:
  void FindParts();
  void ReserveForTheWholeFarm();
  void Restore(const FarmRecord& farm);
  std::string Fits(const FarmRecord& farm) const;
  void RestorePlot(Garden& plot, const PlotRecord& record);
  void RestoreComb(const FarmRecord& farm);
  void RestoreJars(const FarmRecord& farm);
  void PayOwedCoins(int32_t coins);
  std::string Summary(const FarmRecord& farm) const;

  void Write();
  void Gather();
  void GatherPlot(const Garden& plot, PlotRecord& record);
  uint16_t FlowerIndex(PlotRecord& record, const Ref<Flower>& flower);
  void GatherComb();
  void GatherJars();
  uint64_t Signature() const;
  uint8_t KindAt(glm::vec3 position) const;
  Prefs& Store() const;

  std::vector<Ref<Garden>> plots_;  // by tag, as the guide orders them
  Ref<HoneyComb> comb_;
  std::vector<Ref<Flower>> flowerKinds_;     // the cells' flower templates, by first use
  std::vector<Ref<GameObject>> honeyKinds_;  // their honey templates, in the same order
  FarmRecord record_;
  std::string bytes_;
  std::vector<const Flower*> flowerIds_;                  // GatherPlot's table, kept for its room
  const std::vector<Ref<PointGround>>* cells_ = nullptr;  // the plot GatherPlot is on
  uint64_t signature_ = 0;                                // of the farm as last written, or as it started
  bool kept_ = false;                                     // the save holds a record of this farm
  bool wasPaused_ = false;
};

}  // namespace game
