#include "player/shown_while_walking.h"

#include "common/farm.h"
#include "player/player_controller.h"

namespace game {

BEEYARD_COMPONENT(ShownWhileWalking);

namespace {
void CollectImages(Transform& t, std::vector<Ref<UIImage>>& out) {
  if (UIImage* image = t.gameObject().GetComponent<UIImage>()) out.emplace_back(image);
  for (Transform* child : t.Children()) CollectImages(*child, out);
}
}  // namespace

void ShownWhileWalking::Start() { CollectImages(transform(), images_); }

// The movement component is switched off, or its object deactivated, for the whole trip
// to the tool, the scraping and the way back.
void ShownWhileWalking::LateUpdate() {
  const PlayerController* player = FarmOf(*this).player.Get();
  bool walking = player && player->IsActiveAndEnabled();
  for (Ref<UIImage>& image : images_) {
    if (UIImage* i = image.Get()) i->SetEnabled(walking);
  }
}

}  // namespace game
