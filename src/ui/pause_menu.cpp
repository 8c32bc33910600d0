/*
 * Turns presses on the pause overlay into active flags on scene objects, pause requests to
 * GameControl and switch settings. Awake applies the stored switches, registers for pauses that
 * come from outside and lays out the rows once, so it must run before the overlay opens. A toggle
 * changes the live setting first, then the stored value, then calls ShowSwitches, which reports
 * what differs from switches_ and rewrites the labels. A reset takes two presses, AskReset and
 * ConfirmReset, and the second only hands the request to GameControl.
 */
#include "ui/pause_menu.h"

#include "analytics/analytics.h"
#include "analytics/product_events.h"
#include "common/names.h"
#include "platform/audio/audio.h"
#include "platform/haptics/vibration.h"
#include "platform/loop/game_control.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace game {

BEEYARD_COMPONENT(PauseMenu);

namespace {
constexpr const char* kSoundKey = "sound";
constexpr const char* kMusicKey = "music";
constexpr const char* kVibrationKey = "vibration";
// The player's choices about the device and the data, not progress: a new game keeps them.
const std::vector<std::string> kKeptByANewGame = {kSoundKey, kMusicKey, kVibrationKey, keys::share_usage};

const char* OnOff(bool on) { return on ? "On" : "Off"; }
}  // namespace

void PauseMenu::Reflect(Fields<PauseMenu>& f) {
  f.Field("PauseButton", &PauseMenu::PauseButton)
      .Field("Overlay", &PauseMenu::Overlay)
      .Field("Rows", &PauseMenu::Rows)
      .Field("VibrationRow", &PauseMenu::VibrationRow)
      .Field("SoundLabel", &PauseMenu::SoundLabel)
      .Field("MusicLabel", &PauseMenu::MusicLabel)
      .Field("VibrationLabel", &PauseMenu::VibrationLabel)
      .Field("ShareUsageLabel", &PauseMenu::ShareUsageLabel)
      .Field("ConfirmReset_Panel", &PauseMenu::ConfirmReset_Panel)
      .Field("rowGap", &PauseMenu::rowGap)
      .Handler("Open", &PauseMenu::Open)
      .Handler("Resume", &PauseMenu::Resume)
      .Handler("ToggleSound", &PauseMenu::ToggleSound)
      .Handler("ToggleMusic", &PauseMenu::ToggleMusic)
      .Handler("ToggleVibration", &PauseMenu::ToggleVibration)
      .Handler("ToggleShareUsage", &PauseMenu::ToggleShareUsage)
      .Handler("ShowGuideAgain", &PauseMenu::ShowGuideAgain)
      .Handler("AskReset", &PauseMenu::AskReset)
      .Handler("ConfirmReset", &PauseMenu::ConfirmReset)
      .Handler("CancelReset", &PauseMenu::CancelReset);
}

// A key not yet in the save reads as 1, so all switches start on. VibrationRow is settled before
// LayOutRows, which skips inactive rows and so leaves no hole where vibration is not available.
void PauseMenu::Awake() {
  const Prefs& store = Store();
  Sounds::SetEnabled(store.Get(kSoundKey, 1) != 0);
  Sounds::SetMusicEnabled(store.Get(kMusicKey, 1) != 0);
  Vibration::SetEnabled(store.Get(kVibrationKey, 1) != 0);
  if (GameControl* control = Control()) {
    // The callback holds a Ref and tests it before opening, and OnDestroy takes the callback away
    // again, so GameControl does not call into a destroyed menu.
    control->OnPauseFromOutside([menu = Ref<PauseMenu>(this)] {
      if (menu) menu->Open();
    });
  }
  // Filled in the order of kKeptByANewGame, since ReportSwitches pairs the two by index. Starting
  // from the stored values keeps the first Open from reporting switches nobody touched.
  for (const std::string& key : kKeptByANewGame) switches_.push_back(store.Get(key, 1));
  VibrationRow->SetActive(Vibration::Available());
  LayOutRows();
  Overlay->SetActive(false);
}

void PauseMenu::OnDestroy() {
  if (GameControl* control = Control()) control->OnPauseFromOutside(nullptr);
}

// May run while the overlay is already open, as a pause from outside also ends here. It goes back
// to the rows each time, so a reset question left unanswered is dropped.
void PauseMenu::Open() {
  Overlay->SetActive(true);
  Rows->SetActive(true);
  ConfirmReset_Panel->SetActive(false);
  PauseButton->SetActive(false);
  ShowSwitches();
  if (GameControl* control = Control()) control->SetPaused(true);
}

void PauseMenu::Resume() {
  Overlay->SetActive(false);
  PauseButton->SetActive(true);
  if (GameControl* control = Control()) control->SetPaused(false);
}

// The store is written before ShowSwitches because ReportSwitches finds a change by reading the
// store; the other way round, the switch would be reported only at the next showing.
void PauseMenu::ToggleSound() {
  Sounds::SetEnabled(!Sounds::Enabled());
  Store().Set(kSoundKey, Sounds::Enabled() ? 1 : 0);
  ShowSwitches();
}

void PauseMenu::ToggleMusic() {
  Sounds::SetMusicEnabled(!Sounds::MusicEnabled());
  Store().Set(kMusicKey, Sounds::MusicEnabled() ? 1 : 0);
  ShowSwitches();
}

void PauseMenu::ToggleVibration() {
  Vibration::SetEnabled(!Vibration::Enabled());
  Store().Set(kVibrationKey, Vibration::Enabled() ? 1 : 0);
  ShowSwitches();
}

// Kept by the analytics side, which stops sending at once when it goes off.
void PauseMenu::ToggleShareUsage() {
  Analytics::SetShareUsage(!Analytics::ShareUsage());
  ShowSwitches();
}

// The event is raised while the game is still paused; Resume then closes the overlay and lets the
// game go on.
void PauseMenu::ShowGuideAgain() {
  OnGuideAgain.Raise();
  Resume();
}

void PauseMenu::AskReset() {
  Rows->SetActive(false);
  ConfirmReset_Panel->SetActive(true);
}

// The game goes on paused until the program has set the save aside, after this frame.
void PauseMenu::ConfirmReset() {
  ProductEvents::ProgressReset();
  if (GameControl* control = Control()) control->RequestNewGame(kKeptByANewGame);
}

void PauseMenu::CancelReset() {
  ConfirmReset_Panel->SetActive(false);
  Rows->SetActive(true);
}

// Stacks rows downwards by their centres, skipping inactive ones and those without a UIRect. With
// rowGap 14 and two rows 60 high, the first centre is at -30, top moves to -74, and the second
// centre is at -104. Awake is the only caller, so a row switched on later keeps its old place.
void PauseMenu::LayOutRows() {
  float top = 0.0f;
  for (Transform* row : Rows->transform().Children()) {
    const UIRect* rect = row->gameObject().GetComponent<UIRect>();
    if (!row->gameObject().ActiveSelf() || !rect) continue;
    row->SetLocalPosition({0.0f, top - rect->size.y / 2.0f, 0.0f});
    top -= rect->size.y + rowGap;
  }
}

void PauseMenu::ShowSwitches() {
  // Labels are taken from the live settings, whereas the report compares stored values.
  ReportSwitches();
  SoundLabel->SetText(std::string("Sound: ") + OnOff(Sounds::Enabled()));
  MusicLabel->SetText(std::string("Music: ") + OnOff(Sounds::MusicEnabled()));
  VibrationLabel->SetText(std::string("Vibration: ") + OnOff(Vibration::Enabled()));
  ShareUsageLabel->SetText(std::string("Share usage data: ") + OnOff(Analytics::ShareUsage()));
}

// Every switch of the overlay is kept in the save under a key a new game keeps, and shown
// again once switched: a value there that changed since it was last shown was just switched.
void PauseMenu::ReportSwitches() {
  for (size_t i = 0; i < kKeptByANewGame.size(); ++i) {
    // The default must be the same 1 as in Awake, or a key missing from the save would look like a
    // switch just made.
    const int32_t now = Store().Get(kKeptByANewGame[i], 1);
    if (now != switches_[i]) ProductEvents::SettingSwitched(kKeptByANewGame[i], now != 0);
    // Remembering the value makes each change count once: music going from 1 to 0 is reported as
    // off, and the next call compares 0 with 0.
    switches_[i] = now;
  }
}

// Null in a scene run without the program around it (a test's or a benchmark's).
GameControl* PauseMenu::Control() const { return gameObject().scene().Service<GameControl>(); }

Prefs& PauseMenu::Store() const {
  // Unlike GameControl, the store is required: Awake asks for it first, so a scene without one
  // fails there.
  if (Prefs* store = gameObject().scene().Service<Prefs>()) return *store;
  throw NullReferenceError("PauseMenu: the scene has no save store");
}

}  // namespace game
