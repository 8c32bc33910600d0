#pragma once
// The player's lasting progress: the coin balance, the number of bees owned and the
// scraping tool's level, each in a field and in the persistent store under its key.
// Every change goes through one operation that updates both at once.
#include <vector>

#include "common/engine.h"
#include "platform/core/event.h"
#include "platform/store/prefs.h"

namespace game {

class CollectingTool;

class PlayerStats : public Component {
 public:
  int32_t bee_count = 0;
  std::vector<Ref<CollectingTool>> ToolStates;  // entry k - 1 is the tool of level k
  int32_t upgrdLvl = 1;
  // Raised with the bee count as the save's is loaded, in the creation steps: the hive, a
  // layer above, restores that many bees (app/farm_wiring.cpp connects them).
  Event<int32_t> OnBeeCountLoaded;
  // For the interface's counters (app/farm_wiring.cpp connects them too): the balance and
  // the bee count are read from the save (in the creation steps), and the balance after
  // every change.
  Event<> OnCountsLoaded;
  Event<int32_t> OnMoneyChanged;

  void Awake() override;
  void Start() override;

  int32_t GetMoneyCount() const { return Money; }
  void AddMoney(int32_t count);
  void AddBee(int32_t count);
  void AddLevel(int32_t count);
  Ref<CollectingTool> GetTool() const;
  // Held while a purchase changes the stats: the coins paid and what they bought reach
  // the save together, in one commit, when it ends.
  [[nodiscard]] Prefs::Batch Purchase() const { return Prefs::Batch(Store()); }

  static void Reflect(Fields<PlayerStats>& f);

 private:
  int32_t Money = 25;

  void LoadMoney();
  void LoadBeeCount();
  void LoadToolOfLevel(int32_t level);
  Prefs& Store() const;
};

}  // namespace game
