#pragma once
// What the player feels of a gain or a spend: a small "+N" or "-N" that rises over the
// player whenever the balance changes, a burst of stars and "+1 level" when the tool
// is upgraded, and a short vibration on a jar pickup, a purchase and an upgrade. It
// watches the progress and changes nothing of it; its pop-ups are a fixed set of labels
// used in turn, so nothing is made or destroyed while it plays.
#include <vector>

#include "common/engine.h"

namespace engine {
class UIText;
}

namespace game {

class RewardFeedback : public Component {
 public:
  std::vector<Ref<UIText>> Popups;  // the "+N" labels, used in turn
  Ref<GameObject> MoneyCounter;     // where they rise from while the player rides the tool
  Ref<GameObject> LevelBurst;       // "+1 level" with its stars as children
  Ref<GameObject> UpgradeButton;    // where the burst goes off
  float popupRise = 50.0f;          // canvas units over a pop-up's life
  float popupTime = 0.9f;
  float burstTime = 1.2f;
  float burstReach = 110.0f;  // how far the stars fly, canvas units

  void Start() override;
  void LateUpdate() override;

  // Vibrations asked for since the start (none while the switch is off).
  int VibrationsAsked() const { return vibrationsAsked_; }

  static void Reflect(Fields<RewardFeedback>& f);

 private:
  struct Popup {
    float age = -1.0f;  // below zero: not showing
    int32_t amount = 0;
    glm::vec3 from{0.0f};
  };

  void ShowMoneyChange(int32_t change);
  glm::vec3 PopupStart() const;
  void StartBurst();
  void Buzz(int milliseconds);
  void AnimatePopups(float dt);
  void AnimateBurst(float dt);
  int32_t JarsPickedUp() const;

  std::vector<Popup> shown_;
  size_t next_ = 0;
  float burstAge_ = -1.0f;
  int32_t money_ = 0;
  int32_t level_ = 0;
  int32_t jars_ = 0;
  int vibrationsAsked_ = 0;
};

}  // namespace game
