#pragma once
// The player's work in the plot "Garden_1" from the start on the path, with the joystick's
// axes set directly: walk in, plant the plot, walk back to its near edge and water it. Each
// mode ends by itself with the last cell.
#include "app/game_session.h"
#include "common/farm.h"
#include "player/joystick.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace bench_support {

constexpr float kFrame = 1.0f / 60;

inline void Hold(app::GameSession& session, float h, float v, int frames) {
  for (int i = 0; i < frames; ++i) {
    game::Joystick& stick = *game::FarmOf(session.scene()).joystick;
    stick.horizontalInput = h;
    stick.verticalInput = v;
    session.Step(kFrame);
  }
}

// Walks while the player plants or waters, until the mode ends.
inline void WorkUpThePlot(app::GameSession& session) {
  for (int i = 0; i < 200 && game::FarmOf(session.scene()).player->isWorking; ++i) Hold(session, 0, 1, 1);
  Hold(session, 0, 0, 1);
}

inline void PlantAndWaterGarden1(app::GameSession& session) {
  Hold(session, -1, 0, 34);
  Hold(session, 0, 1, 4);
  game::FarmOf(session.scene()).ui->Plant_B_Press();
  WorkUpThePlot(session);
  Hold(session, 0, -1, 16);  // back to the near edge
  game::FarmOf(session.scene()).ui->Water_B_Press();
  WorkUpThePlot(session);
}

}  // namespace bench_support
