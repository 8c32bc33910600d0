#pragma once
// The stand where the player buys bees: while the player stands in its volume it shows
// the bee panel and the buy button, or the disabled one when the next bee is too dear.
#include <map>
#include <string>

#include "common/engine.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class BeeHive;

class BeeShop : public Component {
 public:
  Ref<GameObject> BuyButton_B;
  Ref<GameObject> BeeCount_B;
  Ref<GameObject> BuyBee_Unabled;
  Ref<BeeHive> hive;
  Ref<Animator> animator;
  int32_t beePrice = 0;
  std::map<int32_t, int32_t> count_price;
  int32_t bee_count = 1;
  int32_t max_bee_count = 10;

  void Start() override;
  void BuyBee();
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  std::string Validate() const override;

  static void Reflect(Fields<BeeShop>& f);

  int32_t GetCurrentBeePrice() const;  // public for the report

 private:
  bool IsSoldOut() const { return bee_count > max_bee_count; }
  void BuyChoice();
  void ShowBuyButton(bool affordable);
  void ShowOffer();  // the panel, the price and the buy choice
};

}  // namespace game
