// The buttons of the camera's two views: scrape and upgrade in the follow view, back in
// the scrape view over the comb.
#include "ui/ui_manager.h"

namespace game {

void UIManager::HideFollowViewButtons() {
  ScrapeButton->SetActive(false);
  UpgradeButton->SetActive(false);
}

void UIManager::HideBackButton() { BackButton->SetActive(false); }

void UIManager::ShowButtonOfView(bool followView) {
  ScrapeButton->SetActive(followView);
  BackButton->SetActive(!followView);
}

}  // namespace game
