#pragma once
// The first-loop guide: on a first launch, one short line and an arrow show the next thing
// to do, one step at a time, from walking into a plot to buying the first tool upgrade.
// A step ends when the farm shows it done, never after a time. The guide only reads the
// farm: its line and arrows take no touch, and the only thing it writes is its own step,
// under "guide_step" in the save, so that it shows once.
#include <string>
#include <vector>

#include "common/engine.h"
#include "guide/guide_step.h"

namespace engine {
class BoxCollider;
class Prefs;
class UIText;
}  // namespace engine

namespace game {

class BeeShop;
class CollectUITrigger;
class Garden;
class HoneyComb;

class FirstLoopGuide : public Component {
 public:
  Ref<GameObject> Banner;  // the panel behind the line
  Ref<UIText> Line;
  Ref<GameObject> ButtonArrow;  // on the canvas, over a button
  Ref<GameObject> WorldArrow;   // a floating arrow, over a place on the farm

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  GuideStep Step() const { return step_; }
  // From the first step again, as on a first launch (the settings ask for this).
  void ShowAgain();
  // A restored farm's step, on the plot the guide was following.
  void Resume(GuideStep step, Garden* plot);
  const Ref<Garden>& Plot() const { return plot_; }

  static void Reflect(Fields<FirstLoopGuide>& f);

 private:
  // What the guide points at: a button on the screen, a place on the farm, or nothing.
  struct Pointer {
    const GameObject* button = nullptr;
    bool atPlace = false;
    glm::vec3 place{0.0f};
  };

  bool StepDone();
  void GoTo(GuideStep step);
  void ReportStep();
  void Show();
  Pointer Hint();
  Pointer PlotHint(const char* line);
  Pointer StationHint(const char* line);
  Pointer JarHint();
  void PointAt(const Pointer& pointer);
  void Say(const char* line);
  void SayCount(const char* line, int done, int of);
  Garden* NextPlot() const;
  int FullCells() const;
  int CellsToScrape() const;
  glm::vec3 AFullCell() const;
  const engine::PooledVector<BoxCollider*>& StandingJars();
  bool JarsStanding() { return !StandingJars().empty(); }
  Prefs& Store() const;

  GuideStep step_ = GuideStep::Done;
  // The step last sent as an event: none yet on a first launch, and a save from before the
  // guide, which starts at its end, has none to send.
  GuideStep reported_ = GuideStep::Done;
  Ref<Garden> plot_;  // the plot the player first walked into
  std::vector<Ref<Garden>> plots_;
  Ref<BeeShop> shop_;
  Ref<CollectUITrigger> station_;
  Ref<HoneyComb> comb_;
  std::string said_;                         // the line being built, kept to reuse its room
  engine::PooledVector<BoxCollider*> jars_;  // StandingJars' list, kept to reuse its room
};

}  // namespace game
