#include "ui/reward_feedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/farm.h"
#include "harvest/player_trigger.h"
#include "platform/haptics/vibration.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_text.h"
#include "player/player_controller.h"
#include "progress/player_stats.h"

namespace game {

BEEYARD_COMPONENT(RewardFeedback);

namespace {
constexpr int kPickupBuzz = 30;  // milliseconds
constexpr int kPurchaseBuzz = 45;
constexpr int kUpgradeBuzz = 90;
// Changes this close together add up in one pop-up (three fingers add coins every frame).
constexpr float kMergeTime = 0.25f;
constexpr float kPi = 3.14159265f;
constexpr float kOverHead = 2.4f;          // world units over the player's feet
constexpr float kBeside = 140.0f;          // canvas units right of the coin counter's centre
constexpr float kBurstHalfWidth = 170.0f;  // canvas units, the words at their largest
// Light enough over their dark outline that any colour behind is 3:1 from one of the two.
constexpr Color kGainColour{0.55f, 1.0f, 0.45f, 1.0f};
constexpr Color kSpendColour{1.0f, 0.66f, 0.6f, 1.0f};

void SetAlpha(UIText& label, float alpha) { label.color.w = std::clamp(alpha, 0.0f, 1.0f); }

std::string Signed(int32_t amount) { return amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount); }
}  // namespace

void RewardFeedback::Reflect(Fields<RewardFeedback>& f) {
  f.Field("Popups", &RewardFeedback::Popups)
      .Field("MoneyCounter", &RewardFeedback::MoneyCounter)
      .Field("LevelBurst", &RewardFeedback::LevelBurst)
      .Field("UpgradeButton", &RewardFeedback::UpgradeButton)
      .Field("popupRise", &RewardFeedback::popupRise)
      .Field("popupTime", &RewardFeedback::popupTime)
      .Field("burstTime", &RewardFeedback::burstTime)
      .Field("burstReach", &RewardFeedback::burstReach);
}

// The progress store has loaded the three numbers at creation and before its first
// frame; what it holds now is where the changes count from.
void RewardFeedback::Start() {
  shown_.resize(Popups.size());
  for (const Ref<UIText>& label : Popups) label->gameObject().SetActive(false);
  LevelBurst->SetActive(false);
  money_ = FarmOf(*this).stats->GetMoneyCount();
  level_ = FarmOf(*this).stats->upgrdLvl;
  jars_ = JarsPickedUp();
}

void RewardFeedback::LateUpdate() {
  const PlayerStats& stats = *FarmOf(*this).stats;
  const int32_t money = stats.GetMoneyCount(), jars = JarsPickedUp();
  // One pulse a frame, the strongest: an upgrade is a purchase too.
  const int buzz = stats.upgrdLvl > level_ ? kUpgradeBuzz
                   : money < money_        ? kPurchaseBuzz
                   : jars > jars_          ? kPickupBuzz
                                           : 0;
  if (money != money_) ShowMoneyChange(money - money_);
  if (stats.upgrdLvl > level_) StartBurst();
  if (buzz > 0) Buzz(buzz);
  money_ = money;
  jars_ = jars;
  level_ = stats.upgrdLvl;
  AnimatePopups(Time::deltaTime());
  AnimateBurst(Time::deltaTime());
}

void RewardFeedback::ShowMoneyChange(int32_t change) {
  if (shown_.empty()) return;
  const size_t last = (next_ + shown_.size() - 1) % shown_.size();
  Popup* popup = &shown_[last];
  const bool merge = popup->age >= 0.0f && popup->age < kMergeTime && (popup->amount < 0) == (change < 0);
  if (!merge) {
    popup = &shown_[next_];
    *popup = {0.0f, 0, PopupStart()};
    next_ = (next_ + 1) % shown_.size();
  }
  popup->amount += change;
  UIText& label = *Popups[static_cast<size_t>(popup - shown_.data())];
  label.SetText(Signed(popup->amount));
  label.gameObject().SetActive(true);
}

// Over the player's head, where the jar went in or the purchase was made; by the coin
// counter while the player rides the tool or has no camera on it.
glm::vec3 RewardFeedback::PopupStart() const {
  const PlayerController* player = FarmOf(*this).player.Get();
  const Camera* camera = Camera::main();
  if (player && camera && player->gameObject().ActiveInHierarchy()) {
    const glm::vec3 at = camera->WorldToScreenPoint(player->transform().Position() + glm::vec3(0.0f, kOverHead, 0.0f));
    if (at.z > 0.0f) return {at.x, at.y, 0.0f};
  }
  const glm::vec3 counter = MoneyCounter->transform().Position();
  return counter + glm::vec3(kBeside * MoneyCounter->transform().LossyScale().x, 0.0f, 0.0f);
}

void RewardFeedback::AnimatePopups(float dt) {
  for (size_t i = 0; i < shown_.size(); ++i) {
    Popup& popup = shown_[i];
    if (popup.age < 0.0f) continue;
    popup.age += dt;
    UIText& label = *Popups[i];
    if (popup.age >= popupTime) {
      popup.age = -1.0f;
      label.gameObject().SetActive(false);
      continue;
    }
    const float t = popup.age / popupTime;
    const float scale = label.transform().LossyScale().y;
    // Rising, gone in the last third.
    label.transform().SetPosition(popup.from + glm::vec3(0.0f, popupRise * t * scale, 0.0f));
    label.color = popup.amount < 0 ? kSpendColour : kGainColour;
    SetAlpha(label, 3.0f * (1.0f - t));
  }
}

void RewardFeedback::StartBurst() {
  burstAge_ = 0.0f;
  LevelBurst->SetActive(true);
  // Over the button, but with the words whole on the screen.
  glm::vec3 at = UpgradeButton->transform().Position();
  const float half = kBurstHalfWidth * LevelBurst->transform().LossyScale().x;
  at.x = std::clamp(at.x, half, std::max(half, static_cast<float>(Screen::width()) - half));
  LevelBurst->transform().SetPosition(at);
}

// "+1 level" swells and rises; the stars fly out in a ring and fade.
void RewardFeedback::AnimateBurst(float dt) {
  if (burstAge_ < 0.0f) return;
  burstAge_ += dt;
  if (burstAge_ >= burstTime) {
    burstAge_ = -1.0f;
    LevelBurst->SetActive(false);
    return;
  }
  const float t = burstAge_ / burstTime;
  const float out = 1.0f - (1.0f - t) * (1.0f - t);
  const auto children = LevelBurst->transform().Children();
  for (size_t i = 0; i < children.size(); ++i) {
    Transform& part = *children[i];
    UIText* text = part.gameObject().GetComponent<UIText>();
    if (i == 0) {  // the words
      const float swell = 0.6f + 0.5f * std::min(1.0f, t * 4.0f) - 0.1f * t;
      part.SetLocalScale({swell, swell, 1.0f});
      part.SetLocalPosition({0.0f, 80.0f + 50.0f * out, 0.0f});
      if (text) SetAlpha(*text, 2.5f * (1.0f - t));
      continue;
    }
    const float angle = 2.0f * kPi * static_cast<float>(i - 1) / static_cast<float>(children.size() - 1);
    part.SetLocalPosition({std::cos(angle) * burstReach * out, std::sin(angle) * burstReach * out, 0.0f});
    if (text) SetAlpha(*text, 1.5f * (1.0f - t));
  }
}

void RewardFeedback::Buzz(int milliseconds) {
  if (!Vibration::Enabled()) return;
  ++vibrationsAsked_;
  Vibration::Pulse(milliseconds);
}

int32_t RewardFeedback::JarsPickedUp() const {
  const PlayerController* player = FarmOf(*this).player.Get();
  const PlayerTrigger* pickup = player ? player->gameObject().GetComponentInChildren<PlayerTrigger>() : nullptr;
  return pickup ? pickup->JarsPickedUp() : 0;
}

}  // namespace game
