// The coin fly-in: coins spring out of a picked-up jar, spin, and fly into the player. The
// coins are only the show; the money is credited at once.
#include "platform/audio/audio.h"

#include "common/farm.h"
#include "platform/tween/tween.h"
#include "player/player_controller.h"
#include "progress/player_stats.h"
#include "ui/ui_manager.h"

namespace game {
namespace {
// A draw from [2, 3): always two coins.
constexpr int kFewestCoins = 2;
constexpr int kCoinsBound = 3;
constexpr float kSpringTime = 0.5f;
constexpr float kSpinTime = 0.5f;
constexpr float kFlySpeed = 25.0f;      // world units per second
constexpr float kCatchDistance = 0.1f;  // closer than this, the player has the coin

// Where a coin springs to from its jar: 2 to 4 units away on a random side along x and
// along z, and 2 to 4 units up.
glm::vec3 LandingOffset() {
  const glm::vec3 r = Random::InsideUnitSphere();
  const float x = Random::Range(2.0f, 4.0f) * math::Sign(5.0f * r.x);
  const float y = math::Clamp(5.0f * r.y, 2.0f, 4.0f);
  const float z = Random::Range(2.0f, 4.0f) * math::Sign(5.0f * r.z);
  return {x, y, z};
}

// One coin at the jar: it spins for as long as it lives, springs out, then flies home.
void SpringCoin(UIManager& ui, const GameObject& coinTemplate, glm::vec3 from, int32_t moneyCount) {
  const glm::vec3 offset = LandingOffset();
  GameObject* coin = ui.gameObject().scene().Instantiate(coinTemplate, from, glm::identity<glm::quat>());
  Transform& t = coin->transform();
  Tweens::LocalRotate(t, math::ToEuler(Random::Rotation()), kSpinTime)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Tweens::Move(t, from + offset, kSpringTime)
      .SetEase(Ease::OutCirc)
      .OnComplete([owner = Ref<UIManager>(ui), flying = Ref<GameObject>(coin), moneyCount] {
        owner->StartRoutine(owner->move_to_player(flying, FarmOf(*owner).player->transform(), moneyCount));
      });
}
}  // namespace

void UIManager::InstianteMoney(Ref<Transform> pos, int32_t moneyCount) {
  const int coins = Random::Range(kFewestCoins, kCoinsBound);
  for (int i = 0; i < coins; ++i) SpringCoin(*this, *Money_obj, pos->Position(), moneyCount);
  FarmOf(*this).stats->AddMoney(moneyCount);
}

// The target is read anew every frame, so the coin homes in on a walking player. A coin
// that already sits exactly on the target when a frame begins is left where it is.
Routine UIManager::move_to_player(Ref<GameObject> movingObj, Ref<Transform> target, int32_t /*money_count*/) {
  while (movingObj->transform().Position() != target->Position()) {
    Transform& coin = movingObj->transform();
    coin.SetPosition(math::MoveTowards(coin.Position(), target->Position(), kFlySpeed * Time::deltaTime()));
    if (glm::distance(coin.Position(), target->Position()) < kCatchDistance) {
      coin.SetPosition(target->Position());
      gameObject().scene().Destroy(movingObj.Get());
      Sounds::Play(Sound::Coin);
      co_return;
    }
    co_await WaitFrame{};
  }
  co_await WaitFrame{};
}

}  // namespace game
