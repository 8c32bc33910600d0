#include "harvest/player_trigger.h"

#include <optional>

#include "analytics/product_events.h"
#include "common/farm.h"
#include "common/names.h"
#include "garden/flower.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween.h"
#include "player/joystick.h"

namespace game {

BEEYARD_COMPONENT(PlayerTrigger);

namespace {
constexpr int32_t kHoneyJarCoins = 5;
constexpr int32_t kHoneyJar2Coins = 20;
constexpr float kLiftHeight = 1.0f;
constexpr float kLiftTime = 0.2f;
constexpr float kShrunkScale = 0.1f;
constexpr float kShrinkTime = 0.25f;

// A jar being picked up meets no volume any more, so it pays once however often it would
// touch one again on its way up.
void MarkTaken(GameObject& jar) {
  for (Component* c : jar.Components()) {
    if (auto* collider = ComponentAs<Collider>(c)) collider->SetEnabled(false);
  }
}
}  // namespace

int32_t PlayerTrigger::CoinsOf(const GameObject& jar) {
  if (jar.CompareTag(tags::HoneyJar)) return kHoneyJarCoins;
  if (jar.CompareTag(tags::HoneyJar2)) return kHoneyJar2Coins;
  return 0;
}

void PlayerTrigger::OnTriggerEnter(Collider& other) {
  BendFlower(other);
  if (other.gameObject().CompareTag(tags::HoneyJar)) PickUp(other.gameObject(), kHoneyJarCoins);
  if (other.gameObject().CompareTag(tags::HoneyJar2)) PickUp(other.gameObject(), kHoneyJar2Coins);
}

// Repeating the test here lets a flower that was entered without steering bend as soon as steering
// begins.
void PlayerTrigger::OnTriggerStay(Collider& other) { BendFlower(other); }

void PlayerTrigger::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(tags::Flower)) return;
  Ref<Flower>(other.gameObject().GetComponent<Flower>())->ResetRotation();
}

void PlayerTrigger::BendFlower(Collider& other) const {
  const Joystick* stick = FarmOf(*this).joystick.Get();
  if (!other.gameObject().CompareTag(tags::Flower) || !stick ||
      !IsSteering(stick->horizontalInput, stick->verticalInput))
    return;
  Ref<Flower>(other.gameObject().GetComponent<Flower>())->Rotate(transform());
}

// The jar rises, shrinks away and then pays through the coin fly-in.
void PlayerTrigger::PickUp(GameObject& jar, int32_t coins) {
  MarkTaken(jar);
  Sounds::Play(Sound::JarPickup);
  Transform& t = jar.transform();
  Tweens::Move(t, t.Position() + glm::vec3(0.0f, kLiftHeight, 0.0f), kLiftTime)
      .OnComplete([self = Ref<PlayerTrigger>(this), lifted = Ref<Transform>(t), coins] {
        Tweens::Scale(*lifted, kShrunkScale, kShrinkTime).OnComplete([self, lifted, coins] {
          Pay(self, lifted, coins);
        });
      });
}

// The coins and the farm without the jar reach the save in one commit (the farm is written
// as OnJarPaid is answered), so a game killed at any moment has the jar or its coins, never both.
void PlayerTrigger::Pay(Ref<PlayerTrigger> self, Ref<Transform> lifted, int32_t coins) {
  Scene& scene = lifted->gameObject().scene();
  std::optional<Prefs::Batch> paid;
  if (Prefs* store = scene.Service<Prefs>()) paid.emplace(*store);
  if (self) {
    self->OnPaying.Raise(lifted, coins);
    ++self->jarsPickedUp_;
    ProductEvents::JarPaid(coins);
  }
  scene.Destroy(&lifted->gameObject());
  if (self) self->OnJarPaid.Raise();
}

}  // namespace game
