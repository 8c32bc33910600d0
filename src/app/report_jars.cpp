#include "app/report_sections.h"
#include "common/farm.h"
#include "common/names.h"
#include "harvest/player_trigger.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

// Jars still waiting for the player: a jar whose pickup has begun meets no volume any more.
int StandingJars(const engine::Scene& scene, const char* tag) {
  int count = 0;
  for (const engine::Collider* c : scene.FindObjectsOfType<engine::Collider>()) {
    const engine::GameObject& o = c->gameObject();
    if (o.CompareTag(tag) && o.GetComponent<engine::Collider>() == c && c->enabled()) ++count;
  }
  return count;
}

// Coins are clones of the coin template at the scene root, alive until they reach the player.
int CoinsInFlight(const engine::Scene& scene) {
  const game::UIManager* ui = game::FarmOf(scene).ui.Get();
  const engine::GameObject* coin = ui ? ui->Money_obj.Get() : nullptr;
  if (!coin) return 0;
  int count = 0;
  for (const engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>()) {
    const engine::GameObject& o = r->gameObject();
    if (!o.transform().Parent() && o.Name() == coin->Name() && o.GetComponent<engine::MeshRenderer>() == r) ++count;
  }
  return count;
}

void ReportJars(engine::Scene& scene, engine::Report& report) {
  report.Set("jars.standing.HoneyJar", StandingJars(scene, game::tags::HoneyJar));
  report.Set("jars.standing.HoneyJar2", StandingJars(scene, game::tags::HoneyJar2));
  // Through the player, whose object is switched off while it rides the scraping tool.
  const game::PlayerController* player = game::FarmOf(scene).player.Get();
  const game::PlayerTrigger* pickup =
      player ? player->gameObject().GetComponentInChildren<game::PlayerTrigger>() : nullptr;
  report.Set("jars.picked_up", pickup ? pickup->JarsPickedUp() : 0);
  report.Set("jars.coins_in_flight", CoinsInFlight(scene));
}

}  // namespace

BEEYARD_REPORT_SECTION(jars, ReportJars);

}  // namespace app
