#pragma once
// The hive owns every bee: it creates restored and bought bees and hands out work, giving
// each grown flower and each handed-back comb cell to its first idle bee.
#include <string>
#include <vector>

#include "common/engine.h"
#include "common/event_args.h"

namespace game {

class Bee;
class Flower;
class Garden;
class HoneyComb;

class BeeHive : public Component {
 public:
  int32_t BeeCount = 0;
  Ref<Bee> BeePrefab;
  PooledVector<Ref<Bee>> ActiveBees;
  PooledVector<Ref<Bee>> Bees_outside;
  Ref<HoneyComb> honeyComb;
  std::vector<Ref<Garden>> Gardens;

  void Start() override;

  void AddBees(int32_t addedBees);
  void RestoreBees(int32_t count);
  Flower* GetCollectableFlower();
  // Takes the plots' lists of grown flowers as they are now: for flowers that came into a
  // list without its plot's event (a restored farm's).
  void RelistFlowers();
  void SendBee();
  void Remove_from_outsideBees(Bee& bee);
  void Garden_OnFlowerAdded(Ref<GameObject> sender, const EventArgs& e);
  std::string Validate() const override;

  static void Reflect(Fields<BeeHive>& f);

 private:
  void SpawnBees(int32_t count);
  void CreateBee();  // a clone of BeePrefab at the spawn point, at the top of the scene
  Bee* GetIdleBee();
  void Offer(size_t plot, Flower& flower);

  // Per plot (in the order of Gardens), its grown flowers in the order it listed them, from
  // the first that may still be collectable: a flower is collectable from its growth until a
  // bee takes it, and leaves its plot's list only after that, so the first collectable one
  // here is the first in the plot's list. Taken and gone ones are dropped as the front
  // reaches them, so a look-up costs no scan of every flower.
  struct Offered {
    PooledVector<Ref<Flower>> flowers;
    size_t front = 0;
  };
  std::vector<Offered> offered_;
};

}  // namespace game
