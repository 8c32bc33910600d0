#include "app/autoplay/errand.h"

#include "app/autoplay/hand.h"
#include "app/autoplay/tally.h"

namespace app::autoplay {

bool Errand::Step(Senses& s) {
  if (++frames_ > budget_) {
    ++s.tally.errandsGivenUp;
    s.hand.Lift();
    return false;
  }
  return Work(s);
}

namespace {

// Stands still, the finger off the screen, while the bees work.
class Waiting : public Errand {
 public:
  explicit Waiting(int frames) : Errand(frames), frames_(frames) {}
  const char* Name() const override { return "wait"; }

 private:
  bool Work(Senses& s) override {
    s.hand.Lift();
    return Frames() < frames_;
  }
  int frames_;
};

}  // namespace

std::unique_ptr<Errand> Wait(int frames) { return std::make_unique<Waiting>(frames); }

}  // namespace app::autoplay
