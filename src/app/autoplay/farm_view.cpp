/*
 * Answers the bot's questions about the farm from live scene objects. The constructor searches the
 * scene once, keeps references to the player, shop buttons, joystick ring and plots, and measures
 * the trigger areas, which are not measured again. Later queries read current state through those
 * references and through the farm's interface, manager and honey flow. Missing() must be empty
 * before the other queries are used, since several of them rely on the interface being there.
 */
#include "app/autoplay/farm_view.h"

#include <algorithm>
#include <charconv>

#include "bees/bee_shop.h"
#include "common/farm.h"
#include "common/names.h"
#include "garden/garden.h"
#include "harvest/collecting_tool.h"
#include "harvest/honey_flow_controller.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "player/joystick.h"
#include "player/player_controller.h"
#include "progress/game_manager.h"
#include "ui/collect_ui_trigger.h"
#include "ui/ui_manager.h"

namespace app::autoplay {
namespace {

// The footprint of the trigger box on `object`: where a player must stand to be inside.
Area TriggerArea(const engine::GameObject& object) {
  const engine::Transform& t = object.transform();
  std::vector<engine::BoxCollider*> boxes;
  object.GetComponents(boxes);
  for (const engine::BoxCollider* box : boxes) {
    // The first trigger box wins; solid boxes on the same object are passed over.
    if (!box->isTrigger) continue;
    // The shape is measured at world scale, and its height is dropped because the footprint lies
    // on x and z.
    const glm::vec3 half = box->WorldShape(t.LossyScale()).halfExtents;
    return {t.TransformPoint(box->center), {half.x, half.z}};
  }
  // With no trigger box the area shrinks to the object's own position, with zero size.
  return {t.Position(), {0.0f, 0.0f}};
}

// The whole label must be one integer: "120" gives 120, while "1,200", "120 coins" and an empty
// text give -1. A missing label gives -1 too.
int Number(const engine::Ref<engine::UIText>& label) {
  if (!label) return -1;
  const std::string& text = label->text;
  int value = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

// Dereferences the interface unchecked; the constructor reports its absence through missing_, so
// call this only on a view that lacks nothing.
const game::UIManager& Interface(const engine::Scene& scene) { return *game::FarmOf(scene).ui; }

}  // namespace

FarmView::FarmView(engine::Scene& scene) : scene_(scene) {
  auto* player = scene.FindObjectOfType<game::PlayerController>();
  auto* shop = scene.FindObjectOfType<game::BeeShop>();
  auto* station = scene.FindObjectOfType<game::CollectUITrigger>();
  auto* stick = scene.FindObjectOfType<game::Joystick>();
  for (game::Garden* garden : scene.FindObjectsOfType<game::Garden>()) {
    plots_.push_back({garden, TriggerArea(garden->gameObject()), garden->gameObject().Tag()});
  }
  // Sorting by tag makes the plot indexes independent of the order in which the search finds the
  // gardens. The order is that of text, so a tag ending in "10" would come before the same tag
  // ending in "2".
  std::sort(plots_.begin(), plots_.end(), [](const Plot& a, const Plot& b) { return a.tag < b.tag; });
  const game::Farm& farm = game::FarmOf(scene);
  // Only the first lacking item is named, in this order, even when several are absent.
  missing_ = !farm.ui                       ? "interface"
             : !farm.manager                ? "game manager"
             : !player                      ? "player"
             : !shop                        ? "bee shop"
             : !station                     ? "honey station"
             : !stick || !stick->Out_Circle ? "joystick"
             : plots_.empty()               ? "garden plot"
                                            : "";
  // Leaves before shop and station are dereferenced below, as either may be null here.
  if (!missing_.empty()) return;
  player_ = player->gameObject();
  buy_ = shop->BuyButton_B;
  buyInactive_ = shop->BuyBee_Unabled;
  stickRing_ = stick->Out_Circle;
  shop_ = TriggerArea(shop->gameObject());
  station_ = TriggerArea(station->gameObject());
}

bool FarmView::PlayerWalking() const { return player_ && player_->ActiveInHierarchy(); }

glm::vec3 FarmView::PlayerPosition() const { return player_ ? player_->transform().Position() : glm::vec3(0.0f); }

// The one mapping from a button to its scene object, shared by Shown and Centre so that both speak
// of the same object. The result may be null.
const engine::GameObject* FarmView::ButtonObject(Button button) const {
  const game::UIManager& ui = Interface(scene_);
  switch (button) {
    case Button::Plant:
      // Two objects can serve as the plant button: the second is used while it is active,
      // otherwise the first, whether or not that one is active.
      return ui.Plant_2_Button && ui.Plant_2_Button->ActiveInHierarchy() ? ui.Plant_2_Button.Get()
                                                                         : ui.Plant_1_Button.Get();
    case Button::Water: return ui.WaterButton.Get();
    case Button::Scrape: return ui.ScrapeButton.Get();
    case Button::Back: return ui.BackButton.Get();
    case Button::Upgrade: return ui.UpgradeButton.Get();
    case Button::UpgradeInactive: return ui.UpgradeButton_inactive.Get();
    case Button::Buy: return buy_.Get();
    case Button::BuyInactive: return buyInactive_.Get();
  }
  return nullptr;
}

bool FarmView::Shown(Button button) const {
  const engine::GameObject* object = ButtonObject(button);
  return object && object->ActiveInHierarchy();
}

glm::vec2 FarmView::Centre(Button button) const {
  const engine::GameObject* object = ButtonObject(button);
  // The position's x and y are taken as screen pixels. A missing object gives (0, 0), which is
  // also a possible point, so ask Shown first.
  return object ? glm::vec2(object->transform().Position()) : glm::vec2(0.0f);
}

bool FarmView::OverInterface(glm::vec2 point) const {
  const engine::Canvas* canvas = scene_.Service<engine::Canvas>();
  // Without a canvas nothing can be in the way, so the answer is no.
  return canvas && canvas->IsOverUI(point);
}

glm::vec2 FarmView::ScreenSize() const { return {engine::Screen::width(), engine::Screen::height()}; }

float FarmView::StickRingPixels() const {
  const engine::UIRect* rect = stickRing_ ? stickRing_->GetComponent<engine::UIRect>() : nullptr;
  // Only the width is used, which stands for the whole ring; 0 means the ring or its rectangle is
  // gone.
  return rect ? rect->PixelSize().x : 0.0f;
}

// These four read the label text rather than the stats behind it, so the bot knows no more than
// the screen shows.
int FarmView::Money() const { return Number(Interface(scene_).Money_Text); }
int FarmView::Bees() const { return Number(Interface(scene_).BeeCount_Text); }
int FarmView::BeePrice() const { return Number(Interface(scene_).BeePrice_Text); }
int FarmView::UpgradePrice() const { return Number(Interface(scene_).UpgradePrice_Text); }

game::GardenState FarmView::StateOf(const Plot& plot) const {
  // A plot whose garden is gone reads as Planting, the same as one waiting to be planted.
  return plot.garden ? plot.garden->currentState : game::GardenState::Planting;
}

// From the jars the honey flow placed, not a search of the scene: the bot looks often.
void FarmView::Jars(std::vector<Jar>& out) const {
  out.clear();
  const game::HoneyFlowController* flow = game::FarmOf(scene_).flow.Get();
  if (!flow) return;
  for (const engine::Ref<engine::GameObject>& placed : flow->PlacedJars()) {
    engine::GameObject* o = placed.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    const bool second = o->CompareTag(game::tags::HoneyJar2);
    // Placed objects with neither jar tag are left out, as are inactive ones above.
    if (!second && !o->CompareTag(game::tags::HoneyJar)) continue;
    const engine::Collider* c = o->GetComponent<engine::Collider>();
    // An enabled collider is what marks a jar as standing; once it is disabled, the jar counts as
    // rising, which is when Bot::CountJars counts it. Jars without a collider are not listed.
    if (c) out.push_back({placed, o->transform().Position(), c->enabled(), second});
  }
}

void FarmView::HoneyCells(std::vector<glm::vec3>& out) const {
  out.clear();
  // Searches every capsule collider in the scene and keeps those tagged as honey, so a call costs
  // more than Jars does. The caller's vector is cleared and refilled, which reuses its storage.
  for (const engine::CapsuleCollider* c : scene_.FindObjectsOfType<engine::CapsuleCollider>()) {
    if (c->gameObject().CompareTag(game::tags::Honey)) out.push_back(c->transform().Position());
  }
}

glm::vec3 FarmView::ToolPosition() const {
  const game::GameManager* manager = game::FarmOf(scene_).manager.Get();
  // Falls back to the origin when there is no manager or no current tool.
  return manager && manager->currentTool ? manager->currentTool->transform().Position() : glm::vec3(0.0f);
}

}  // namespace app::autoplay
