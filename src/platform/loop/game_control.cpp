#include "platform/loop/game_control.h"

#include "platform/clients/clients_session.h"

namespace engine {

void GameControl::SetPaused(bool paused) {
  paused_ = paused;
  // The session's play time, which the analytics client reports, leaves paused time out.
  NoteGamePaused(paused);
}

void GameControl::PauseFromOutside() {
  if (pauseHandler_) {
    pauseHandler_();
  } else {
    SetPaused(true);
  }
}

void GameControl::RequestNewGame(std::vector<std::string> keep) {
  newGame_ = true;
  keep_ = std::move(keep);
}

}  // namespace engine
