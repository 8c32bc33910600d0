#pragma once
// The first-loop guide: on a first launch, one short line and an arrow show the next thing
// to do, one step at a time, from walking into a plot to buying the first tool upgrade.
// A step ends when the farm shows it done, never after a time. The line says what the
// player can do where they are: off the tool, on it, or on the way. The arrow stands beside
// what it points at without covering a label, price or counter, or at the screen's edge
// for a place off the screen; on the comb a finger shows the drag until the first scrape.
// After the guide, a card shows the next goal: the cheaper of the next bee and the next
// tool level, and the coins still missing. The guide only reads the farm: its line, arrow,
// finger and card take no touch, and the only thing it writes is its own step, under
// "guide_step" in the save, so that it shows once.
#include <string>
#include <vector>

#include "common/engine.h"
#include "guide/guide_step.h"
#include "platform/ui/drawn_texts.h"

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
  Ref<GameObject> Arrow;     // on the canvas: beside a button, over a place, or at the edge
  Ref<GameObject> Finger;    // on the canvas: the scraping drag, shown over the comb
  Ref<GameObject> GoalCard;  // after the guide
  Ref<UIText> GoalLine;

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
    bool finger = false;  // the scraping drag over the comb, instead of the arrow
  };

  bool StepDone();
  void GoTo(GuideStep step);
  void ReportStep();
  void Show();
  Pointer Hint();
  Pointer PressHint(const GameObject* button, const char* line);
  Pointer PlotHint(const char* line);
  Pointer StationHint(const char* line);
  Pointer JarHint();
  Pointer WalkFirst(const char* line);
  Pointer ScrapeHint();
  void PointAt(const Pointer& pointer);
  void PlaceArrow(const Pointer& pointer);
  void ShowFinger(bool shown);
  void ShowGoal();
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
  std::vector<DrawnText> words_;             // the screen's words, kept to reuse their room
  int fullAtScrapeStart_ = 0;                // full cells on the first look from the tool; 0: no finger
  engine::PooledVector<BoxCollider*> jars_;  // StandingJars' list, kept to reuse its room
};

}  // namespace game
