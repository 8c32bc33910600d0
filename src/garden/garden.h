#pragma once
// A garden plot: keeps the books of one garden cycle (planted, grown, collected, withered),
// derives its GardenState every frame, floats the tag of that state over the plot, and tells
// the hive of every flower that grows. Its direct children are its ground cells. What the
// plot does to the player and to the interface above it, it tells them by its events
// (app/farm_wiring.cpp connects them).
#include <string>
#include <vector>

#include "common/engine.h"
#include "common/event_args.h"
#include "common/garden_state.h"

namespace engine {
class Collider;
}

namespace game {

class Flower;
class PointGround;

class Garden : public Component {
 public:
  int32_t Rows = 0;
  int32_t Columns = 0;
  std::vector<Ref<Flower>> NotGrownFlowers;
  FlowerAddedEvent OnFlowerAdded;
  int32_t PlantedFlowersCount = 0;
  GardenState currentState = GardenState::Planting;
  GardenState previousState = GardenState::Planting;
  Ref<GameObject> currentTag;
  std::vector<Ref<Flower>> CollectedFlowers;
  std::vector<Ref<Flower>> WitheredFlowers;
  Event<> OnStateChanged;   // its state is another since the last frame
  Event<> OnPlayerEntered;  // the player walked in
  Event<> OnPlayerLeft;     // the player walked out
  Event<> OnReplantable;    // the last flower of the cycle has withered away
  Event<> OnFullyPlanted;   // every cell holds a flower: it may be watered
  // A tool touched one of its cells: the interface answers with the work its buttons have
  // started (the cell's Plant or Water).
  Event<PointGround&> OnToolTouch;

  void Awake() override;
  void Update() override;  // GetCurrentState()
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void AddFlower(Flower& flower);
  void RemoveActiveFlower(Flower& flower);
  void DestroyFlower(Flower& flower);
  bool IsWateringAllowed() const;
  std::vector<Ref<Flower>>& GetFlowers() { return ActiveFlowers; }  // the live list
  const std::vector<Ref<Flower>>& GetFlowers() const { return ActiveFlowers; }
  const std::vector<Ref<PointGround>>& Cells() const { return PointGrounds; }  // in the plot's order
  void SetTag(const GameObject& tagTemplate);
  void SetTagStatus(bool status);
  void GetCurrentState();
  std::string Validate() const override;

  static void Reflect(Fields<Garden>& f);

 private:
  int32_t CellCount() const;  // Rows x Columns

  std::vector<Ref<Flower>> ActiveFlowers;
  std::vector<Ref<PointGround>> PointGrounds;
};

}  // namespace game
