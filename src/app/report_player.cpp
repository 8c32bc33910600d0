/*
 * Reports where the player and the camera stand and how they are turned, plus the player's
 * animator switches. The two sections look up their object through the farm separately, so a
 * missing player doesn't hide the camera.
 */
#include "app/report_sections.h"
#include "common/farm.h"
#include "platform/core/scene.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"

namespace app {
namespace {

void ReportPlayer(engine::Scene& scene, engine::Report& report) {
  const game::PlayerController* player = game::FarmOf(scene).player.Get();
  if (!player) return;
  const engine::Transform& t = player->transform();
  report.Set("player.position", t.Position());
  report.Set("player.rotation_euler", t.EulerAngles());
  if (const engine::Animator* animator = player->animator.Get()) {
    // Key names come from the animator's own parameter names, so renaming a parameter there
    // changes the report's keys too.
    for (const auto& [name, value] : animator->Bools()) report.Set("player.animator." + name, value);
  }
}

void ReportCamera(engine::Scene& scene, engine::Report& report) {
  const game::CameraController* camera = game::FarmOf(scene).camera.Get();
  if (!camera) return;
  report.Set("camera.position", camera->transform().Position());
  report.Set("camera.rotation_euler", camera->transform().EulerAngles());
}

}  // namespace

BEEYARD_REPORT_SECTION(player, ReportPlayer);
BEEYARD_REPORT_SECTION(camera, ReportCamera);

}  // namespace app
