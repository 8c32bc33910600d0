/*
 * Records pause and new-game requests as flags; once a handler is set, pausing is left to it.
 */
#include "platform/loop/game_control.h"

namespace engine {

void GameControl::PauseFromOutside() {
  if (pauseHandler_) {
    pauseHandler_();
  } else {
    paused_ = true;
  }
}

void GameControl::RequestNewGame(std::vector<std::string> keep) {
  newGame_ = true;
  keep_ = std::move(keep);
}

}  // namespace engine
