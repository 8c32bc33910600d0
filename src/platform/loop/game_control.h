#pragma once
// What the program around the game lets the game ask of it: to stand still (pause), and
// to start over on a fresh save. One per session, reached as a scene service.
//
// While paused a frame only reads input, so the interface can still be pressed, and
// draws; nothing of the game runs and no game time passes.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameControl {
 public:
  bool IsPaused() const { return paused_; }
  void SetPaused(bool paused);

  // The window lost its focus or the page was hidden. Whoever shows the pause interface
  // handles it (opening it pauses); without a handler the game just pauses.
  void PauseFromOutside();
  void OnPauseFromOutside(std::function<void()> handler) { pauseHandler_ = std::move(handler); }

  // Asks for a first launch after this frame: the save is set aside, not deleted, and a
  // new one begins, holding only the values of `keep` carried over from the old one.
  void RequestNewGame(std::vector<std::string> keep);
  bool NewGameRequested() const { return newGame_; }
  const std::vector<std::string>& KeptKeys() const { return keep_; }

 private:
  bool paused_ = false;
  bool newGame_ = false;
  std::vector<std::string> keep_;
  std::function<void()> pauseHandler_;
};

}  // namespace engine
