#include "bees/bee_hive.h"

#include "bees/bee.h"
#include "bees/honey_comb.h"
#include "common/farm.h"
#include "common/remove_first.h"
#include "garden/flower.h"
#include "garden/garden.h"
#include "progress/player_stats.h"

namespace game {

BEEYARD_COMPONENT(BeeHive);

void BeeHive::Reflect(Fields<BeeHive>& f) {
  f.Field("BeeCount", &BeeHive::BeeCount).Field("BeePrefab", &BeeHive::BeePrefab);
}

// Restored bees look for work in their own start step, which comes after this one: the
// plots are subscribed and the comb is known before any bee asks.
void BeeHive::Start() {
  for (Garden* garden : gameObject().scene().FindObjectsOfType<Garden>()) Gardens.push_back(garden);
  RelistFlowers();
  for (size_t plot = 0; plot < Gardens.size(); ++plot) {
    Gardens[plot]->OnFlowerAdded.Subscribe(*this, [this, plot](Ref<GameObject> sender, const EventArgs& e) {
      if (Flower* flower = sender->GetComponent<Flower>()) Offer(plot, *flower);
      Garden_OnFlowerAdded(sender, e);
    });
  }
  honeyComb = gameObject().scene().FindObjectOfType<HoneyComb>();
}

void BeeHive::RelistFlowers() {
  offered_.resize(Gardens.size());
  for (size_t plot = 0; plot < Gardens.size(); ++plot) {
    offered_[plot].flowers.clear();
    offered_[plot].front = 0;
    for (const Ref<Flower>& flower : Gardens[plot]->GetFlowers()) {
      if (flower) Offer(plot, *flower);
    }
  }
}

void BeeHive::Offer(size_t plot, Flower& flower) { offered_[plot].flowers.push_back(flower); }

void BeeHive::AddBees(int32_t addedBees) {
  BeeCount += addedBees;
  SpawnBees(addedBees);
}

void BeeHive::SpawnBees(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    CreateBee();
    FarmOf(*this).stats->AddBee(1);
  }
}

// The bees came from the store, so the store is not written again.
void BeeHive::RestoreBees(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    CreateBee();
    BeeCount += 1;
  }
}

void BeeHive::CreateBee() {
  const Transform& spawnPoint = *transform().Child(0);
  Bee* bee = gameObject().scene().Instantiate(*BeePrefab, spawnPoint.Position(), BeePrefab->transform().Rotation());
  ActiveBees.push_back(bee);
}

Bee* BeeHive::GetIdleBee() {
  for (const Ref<Bee>& bee : ActiveBees) {
    Log("looking for Idle bee");
    if (bee->isIdle) {
      Log("Idle bee");
      return bee.Get();
    }
  }
  return nullptr;
}

// The first plot in Gardens is always served before the second.
Flower* BeeHive::GetCollectableFlower() {
  for (Offered& plot : offered_) {
    PooledVector<Ref<Flower>>& flowers = plot.flowers;
    while (plot.front < flowers.size() && !(flowers[plot.front] && flowers[plot.front]->isCollectable)) ++plot.front;
    // The dropped front is cleared away once it is most of the list, without a new buffer.
    if (plot.front > flowers.size() / 2) {
      flowers.erase(flowers.begin(), flowers.begin() + static_cast<std::ptrdiff_t>(plot.front));
      plot.front = 0;
    }
    if (plot.front < flowers.size()) {
      Log("Idle bee");
      return flowers[plot.front].Get();
    }
  }
  return nullptr;
}

void BeeHive::SendBee() {
  if (Bee* bee = GetIdleBee()) bee->LookForTarget();
}

void BeeHive::Remove_from_outsideBees(Bee& bee) { RemoveFirst(Bees_outside, Ref<Bee>(bee)); }

// Both idle searches find the same bee; the first only tells whether there is one.
void BeeHive::Garden_OnFlowerAdded(Ref<GameObject>, const EventArgs&) {
  Log("flower growed");
  if (GetIdleBee() && !honeyComb->isFull) GetIdleBee()->LookForTarget();
}

std::string BeeHive::Validate() const {
  if (!BeePrefab) return "BeePrefab must be set";
  if (transform().ChildCount() == 0) return "the hive needs its spawn point as first child";
  return {};
}

}  // namespace game
