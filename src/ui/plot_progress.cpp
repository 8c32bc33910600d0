/*
 * Writes each plot's count onto its state tag every frame. Start collects the plots once, so a
 * plot made later is not followed. LateUpdate takes the wording from UIManager's template for the
 * plot's state and adds the count from DoneIn.
 */
#include "ui/plot_progress.h"

#include "common/farm.h"
#include "garden/garden.h"
#include "platform/ui/world_label.h"
#include "ui/ui_manager.h"

namespace game {

BEEYARD_COMPONENT(PlotProgress);

namespace {
// The cells done in the plot's present state: planted, grown, or collected by the bees.
int DoneIn(Garden& plot) {
  // With 3 flowers in GetFlowers and 2 in CollectedFlowers, Watering shows 5 and Collecting shows
  // 2.
  const int grown = static_cast<int>(plot.GetFlowers().size() + plot.CollectedFlowers.size());
  switch (plot.currentState) {
    case GardenState::Planting: return plot.PlantedFlowersCount;
    case GardenState::Watering: return grown;
    case GardenState::Collecting: return static_cast<int>(plot.CollectedFlowers.size());
  }
  return 0;
}
}  // namespace

void PlotProgress::Start() {
  for (Garden* plot : gameObject().scene().FindObjectsOfType<Garden>()) plots_.emplace_back(plot);
}

void PlotProgress::LateUpdate() {
  UIManager& ui = *FarmOf(*this).ui;
  for (const Ref<Garden>& ref : plots_) {
    Garden* plot = ref.Get();
    WorldLabel* tag = plot && plot->currentTag ? plot->currentTag->GetComponent<WorldLabel>() : nullptr;
    // A plot that is gone uses Planting only to have a valid key; its null tag makes the loop skip
    // it below.
    const GameObject* model = ui.State_Tag[plot ? plot->currentState : GardenState::Planting].Get();
    const WorldLabel* base = model ? model->GetComponent<WorldLabel>() : nullptr;
    if (!tag || !base) continue;
    // Starts from the template's text, not the tag's own, or the counts would pile up as "Plant
    // 3/9 4/9".
    text_.assign(base->text);
    text_ += ' ';
    text_ += std::to_string(DoneIn(*plot));
    text_ += '/';
    text_ += std::to_string(plot->Rows * plot->Columns);
    if (tag->text != text_) tag->SetText(text_);
  }
}

}  // namespace game
