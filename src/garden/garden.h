#pragma once
// A garden plot: keeps the books of one garden cycle (planted, grown, collected, withered),
// derives its GardenState every frame, floats the tag of that state over the plot, tells
// the hive of every flower that grows, and shows the plant and water buttons to a player
// who walks in. Its direct children are its ground cells.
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
class UIManager;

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
  bool IsPlayersGarden() const;

  std::vector<Ref<Flower>> ActiveFlowers;
  std::vector<Ref<PointGround>> PointGrounds;
  Ref<UIManager> uiManager;
};

}  // namespace game
