#pragma once
// One piece of the bot's play, chosen by the planner: walk somewhere and do something
// there by touch. Each errand gets a frame every frame until it is over, and gives up when
// its time runs out, so that a snag never stalls the bot: the planner simply chooses again.
#include <memory>

namespace app::autoplay {

class FarmView;
class Hand;
class Walker;
struct Tally;

struct Senses {
  const FarmView& view;
  Hand& hand;
  Walker& walker;
  Tally& tally;
};

class Errand {
 public:
  explicit Errand(int budgetFrames) : budget_(budgetFrames) {}
  virtual ~Errand() = default;
  Errand(const Errand&) = delete;
  Errand& operator=(const Errand&) = delete;

  // One frame of the errand; false once it is over, done or given up.
  bool Step(Senses& s);
  virtual const char* Name() const = 0;

 protected:
  // The errand's own frame: false once it is done.
  virtual bool Work(Senses& s) = 0;
  int Frames() const { return frames_; }

 private:
  int budget_;
  int frames_ = 0;
};

// The errands the planner chooses from.
std::unique_ptr<Errand> BuyBees(int count);
std::unique_ptr<Errand> BuyUpgrades(int count);
std::unique_ptr<Errand> TendPlot(size_t plot);
std::unique_ptr<Errand> PickUpJars();
std::unique_ptr<Errand> Scrape();
// Back from the comb, for a bot that finds the player on the tool.
std::unique_ptr<Errand> LeaveComb();
std::unique_ptr<Errand> Wait(int frames);

}  // namespace app::autoplay
