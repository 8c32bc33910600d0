#pragma once
// What the bot sees of the farm, the way a person sees the screen: where the player, the
// plots, the stands and the jars are, which buttons are drawn where, what the counters
// and price labels say, the honey on the comb and the scraping tool. It reads the scene's
// public state and changes nothing.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/garden_state.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class Garden;
}

namespace app::autoplay {

enum class Button { Plant, Water, Scrape, Back, Upgrade, UpgradeInactive, Buy, BuyInactive };

// A patch of ground: the footprint of a trigger volume, centre and half size on x and z.
struct Area {
  glm::vec3 centre{0.0f};
  glm::vec2 half{0.0f};
};

struct Plot {
  engine::Ref<game::Garden> garden;
  Area area;
  std::string tag;
};

struct Jar {
  engine::Ref<engine::GameObject> object;
  glm::vec3 position{0.0f};
  bool standing = false;    // still waiting on the ground; false once it rises to be picked up
  bool secondKind = false;  // "HoneyJar2", worth more
};

class FarmView {
 public:
  explicit FarmView(engine::Scene& scene);
  // What the bot needs and this scene lacks ("bee shop"), or empty when all is there.
  const std::string& Missing() const { return missing_; }

  // The player walks the farm; false while the figure rides the scraping tool.
  bool PlayerWalking() const;
  glm::vec3 PlayerPosition() const;

  bool Shown(Button button) const;
  glm::vec2 Centre(Button button) const;  // on the screen, in pixels
  // Whether a finger coming down at `point` would land on a button or a blocking image.
  bool OverInterface(glm::vec2 point) const;
  glm::vec2 ScreenSize() const;
  float StickRingPixels() const;  // width of the joystick's ring on the screen

  // The counters and price labels as they read; -1 when a label shows no number.
  int Money() const;
  int Bees() const;
  int BeePrice() const;
  int UpgradePrice() const;
  // Whether the coin counter covers a price as its label reads (no number: no).
  bool Affords(int price) const { return price >= 0 && Money() >= price; }

  const std::vector<Plot>& Plots() const { return plots_; }
  game::GardenState StateOf(const Plot& plot) const;
  const Area& Shop() const { return shop_; }
  const Area& Station() const { return station_; }

  void Jars(std::vector<Jar>& out) const;
  // Honey cells on the comb that have not been scraped off yet.
  void HoneyCells(std::vector<glm::vec3>& out) const;
  glm::vec3 ToolPosition() const;

 private:
  const engine::GameObject* ButtonObject(Button button) const;

  engine::Scene& scene_;
  engine::Ref<engine::GameObject> player_;
  engine::Ref<engine::GameObject> buy_;
  engine::Ref<engine::GameObject> buyInactive_;
  engine::Ref<engine::GameObject> stickRing_;
  std::vector<Plot> plots_;
  Area shop_;
  Area station_;
  std::string missing_;
};

}  // namespace app::autoplay
