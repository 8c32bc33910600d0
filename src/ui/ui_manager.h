#pragma once
// The on-screen interface: the counters, the plant, water, scrape and back buttons, the
// state tag for each garden state, and the coin fly-in. It shows what it is told by the
// farm's events; its button handlers forward to the player, the gardens and the game manager.
#include <map>
#include <string>
#include <vector>

#include "common/engine.h"
#include "common/garden_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"

namespace game {

class Garden;
class PointGround;

class UIManager : public Component {
 public:
  Ref<GameObject> Plant_1_Button;
  Ref<GameObject> Plant_2_Button;
  Ref<GameObject> WaterButton;
  Ref<UIText> Money_Text;
  Ref<UIText> BeeCount_Text;
  Ref<UIText> BeePrice_Text;
  Ref<UIText> BeePrice_inactive_Text;
  Ref<UIText> UpgradePrice_Text;
  Ref<UIText> UpgradePrice_Text_inactive_Text;
  bool Is_plant_B_On = false;
  bool Is_water_B_On = false;
  Ref<GameObject> currentPlantButton;
  Ref<GameObject> Plantingtag;
  Ref<GameObject> WateringTag;
  Ref<GameObject> BeeTag;
  Ref<GameObject> JarTag;
  std::vector<Ref<Garden>> Gardens;
  std::map<GardenState, Ref<GameObject>> State_Tag;
  Ref<Canvas> canvas;
  Ref<GameObject> Money_obj;
  Ref<GameObject> ScrapeButton;
  Ref<GameObject> BackButton;
  Ref<GameObject> UpgradeButton;
  Ref<GameObject> UpgradeButton_inactive;

  void Awake() override;
  void Start() override;

  void UpdateMoneyText(const std::string& count);
  void UpdateBeeCountText(const std::string& count);
  void Update_Bee_Price_txt(const std::string& count);
  void UpdateUpgradePrice_txt(const std::string& count);
  void SetPlantButtonActive(bool status);
  void SetWaterButtonActive(bool status);
  void SetPlantButtonValue(bool status);
  void SetWaterButtonValue(bool status);

  void Plant_B_Press();
  void Water_B_Press();
  void ScrapeHoney();
  void Back();

  // The scrape, back and upgrade buttons belong to the camera's two views: the scrape and
  // upgrade buttons go as the camera leaves the follow view, the back button as it follows
  // again, and once a view is reached its own button shows (ui_manager_views.cpp).
  void HideFollowViewButtons();
  void HideBackButton();
  void ShowButtonOfView(bool followView);

  void ChangeGardenTag(Garden& garden);
  void SetTagStatus(bool status, Garden& _garden);

  // What the plots tell the interface (app/farm_wiring.cpp): the buttons of the plot the
  // player walked into, none once it walks out, the plant button again when the player's
  // plot can be planted anew, and the work a tool's touch does on a cell while a button is on.
  void ShowPlotButtons(const Garden& garden);
  void HidePlotButtons();
  void OfferReplanting(const Garden& garden);
  void WorkCell(PointGround& cell);

  // Coin fly-in: two coins spring out of `pos` and fly to the player; `moneyCount` is
  // credited at once.
  void InstianteMoney(Ref<Transform> pos, int32_t moneyCount);
  Routine move_to_player(Ref<GameObject> movingObj, Ref<Transform> target, int32_t money_count);

  static void Reflect(Fields<UIManager>& f);
};

}  // namespace game
