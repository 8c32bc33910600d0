#include <cctype>
#include <string>

#include "app/report_sections.h"
#include "bees/bee.h"
#include "bees/bee_hive.h"
#include "bees/honey_comb.h"
#include "common/farm.h"
#include "garden/flower.h"
#include "garden/garden.h"
#include "garden/point_ground.h"
#include "harvest/honey_flow_controller.h"
#include "harvest/player_trigger.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "resume/farm_save.h"

namespace app {
namespace {

// A letter a cell, in the plot's order: '.' nothing planted, 's' a sprout, 'g' grown,
// 'd' dry (collected), 'w' withering; upper case on wet ground.
std::string CellLetters(const game::Garden& garden) {
  std::string letters;
  for (const engine::Ref<game::PointGround>& cell : garden.Cells()) {
    const game::Flower* flower = cell->currentFlower.Get();
    char c = '.';
    if (flower) c = flower->IsWithering() ? 'w' : flower->IsDry() ? 'd' : flower->hasGrown ? 'g' : 's';
    letters += cell->IsWet() ? static_cast<char>(std::toupper(c)) : c;
  }
  return letters;
}

void SetLetter(std::string& letters, const game::HoneyComb& comb, glm::vec3 cell, char letter) {
  const int32_t k = comb.FreePositions.IndexOf(cell);
  if (k >= 0) letters[static_cast<size_t>(k)] = letter;
}

// A letter a cell, in the grid's order: '.' free, 'o' lent to a bee on its way, 'c' lent
// to a bee carrying its honey there, 'f' scraped with its honey running off, or the digit
// of the honey's kind (by the order the plots' cells name their flowers; 'h' without a
// farm save to tell).
std::string CombLetters(engine::Scene& scene, const game::HoneyComb& comb) {
  const game::Farm& farm = game::FarmOf(scene);
  std::string letters(comb.HoneyPositions.size(), '.');
  for (size_t k = 0; k < letters.size(); ++k) {
    if (!comb.FreePositions.IsFree(comb.HoneyPositions[k])) letters[k] = 'o';
  }
  if (const game::BeeHive* hive = farm.hive.Get()) {
    for (const engine::Ref<game::Bee>& bee : hive->ActiveBees) {
      if (bee && bee->CarriedHoney()) SetLetter(letters, comb, bee->CombCellPos, 'c');
    }
  }
  const game::FarmSave* save = farm.save.Get();
  for (size_t i = 0; i < comb.FilledPositions().size(); ++i) {
    const uint8_t kind = save ? save->HoneyKind(comb.FilledHoney()[i].Get()) : 0;
    SetLetter(letters, comb, comb.FilledPositions()[i], kind ? static_cast<char>('0' + kind) : 'h');
  }
  if (const game::HoneyFlowController* flow = farm.flow.Get()) {
    for (const game::HoneyFlowController::Flow& running : flow->Flows()) SetLetter(letters, comb, running.cell, 'f');
  }
  return letters;
}

int BeesCarrying(const game::BeeHive& hive) {
  int carrying = 0;
  for (const engine::Ref<game::Bee>& bee : hive.ActiveBees) carrying += bee && bee->CarriedHoney() ? 1 : 0;
  return carrying;
}

// What the jars rising to the player will pay once they have shrunk away.
int CoinsInTheAir(const engine::Scene& scene) {
  int coins = 0;
  for (const engine::Collider* c : scene.FindObjectsOfType<engine::Collider>()) {
    const engine::GameObject& o = c->gameObject();
    if (o.GetComponent<engine::Collider>() == c && !c->enabled() && !o.IsBeingDestroyed()) {
      coins += game::PlayerTrigger::CoinsOf(o);
    }
  }
  return coins;
}

// The farm cell by cell, as the save keeps it, and what is on its way somewhere.
void ReportFarm(engine::Scene& scene, engine::Report& report) {
  for (game::Garden* garden : scene.FindObjectsOfType<game::Garden>()) {
    report.Set("farm.cells." + garden->gameObject().Tag(), CellLetters(*garden));
  }
  if (const game::HoneyComb* comb = scene.FindObjectOfType<game::HoneyComb>()) {
    report.Set("farm.comb", CombLetters(scene, *comb));
  }
  if (const game::BeeHive* hive = game::FarmOf(scene).hive.Get()) report.Set("farm.bees_carrying", BeesCarrying(*hive));
  report.Set("farm.coins_in_the_air", CoinsInTheAir(scene));
}

}  // namespace

BEEYARD_REPORT_SECTION(farm, ReportFarm);

}  // namespace app
