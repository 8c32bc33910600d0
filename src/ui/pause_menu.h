#pragma once
// The pause button and the pause overlay: resume, the sound, music, vibration and "share
// usage data" switches, the guide once more, and starting over with a fresh save (after a
// second press to confirm). Opening the overlay pauses the game, closing it goes on; the
// window losing its focus or the page being hidden opens it too. The switches are kept in
// the save ("sound", "music", "vibration": 1 on, 0 off) and outlive a reset, as the
// share-usage choice does. Sound off silences the music too, whatever its own switch says.
//
// The overlay's rows are the active children of `Rows`, stacked from the top in child
// order, so a row is added in the scene alone.
#include <cstdint>
#include <vector>

#include "common/engine.h"
#include "platform/core/event.h"

namespace engine {
class GameControl;
class Prefs;
class UIText;
}  // namespace engine

namespace game {

class PauseMenu : public Component {
 public:
  Ref<GameObject> PauseButton;
  Ref<GameObject> Overlay;
  Ref<GameObject> Rows;
  Ref<GameObject> VibrationRow;  // shown only where the device can vibrate
  Ref<UIText> SoundLabel;
  Ref<UIText> MusicLabel;
  Ref<UIText> VibrationLabel;
  Ref<UIText> ShareUsageLabel;
  Ref<GameObject> ConfirmReset_Panel;
  float rowGap = 14.0f;  // canvas units between two rows
  // Raised by the "guide once more" row; the guide, a layer above, answers it.
  Event<> OnGuideAgain;

  void Awake() override;
  void OnDestroy() override;

  void Open();
  void Resume();
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  void ToggleShareUsage();
  void ShowGuideAgain();
  void AskReset();
  void ConfirmReset();
  void CancelReset();

  static void Reflect(Fields<PauseMenu>& f);

 private:
  void LayOutRows();
  void ShowSwitches();
  void ReportSwitches();
  GameControl* Control() const;
  Prefs& Store() const;

  std::vector<int32_t> switches_;  // the switches' values as last shown, one a kept key
};

}  // namespace game
