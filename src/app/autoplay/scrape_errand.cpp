// The scrape trip: at the honey station press scrape and ride onto the comb; then, cell
// by cell from the top, steer the tool above the highest honey left, let go (the tool
// pops up a little) and drag down over it: the pressed tool scrapes every cell it passes
// on the way down. When no honey is left, press back and ride down to walk again.
#include <algorithm>
#include <vector>

#include "app/autoplay/errand.h"
#include "app/autoplay/farm_view.h"
#include "app/autoplay/hand.h"
#include "app/autoplay/tally.h"
#include "app/autoplay/walker.h"

namespace app::autoplay {
namespace {

constexpr float kStationRadius = 0.4f;
// The tool follows a moving finger by this many world units per pixel.
constexpr float kToolUnitsPerPixel = 0.02f;
// Letting go pops the tool up by about kPop, so it is aimed that much below where the
// press should start: kAimAbove over the cell's centre.
constexpr float kPop = 1.5f;
constexpr float kAimAbove = 0.3f;
constexpr float kAimed = 0.06f;
constexpr float kBelowCell = 0.3f;  // the press ends this far below the cell's centre
constexpr int kPopFrames = 8;
constexpr int kStillFrames = 10;  // the tool has reached the comb when it stays put this long
constexpr int kAimFrames = 60 * 4;
constexpr int kPressFrames = 60 * 6;
constexpr int kStuckFrames = 45;
constexpr int kTriesPerCell = 2;
constexpr int kShowPatience = 60 * 2;  // for a button to show
constexpr int kScrapeBudgetFrames = 60 * 150;

class ScrapeTrip : public Errand {
 public:
  enum class Phase { ToStation, PressScrape, RideToComb, Choose, Aim, Pop, Press, PressBack, RideBack };
  explicit ScrapeTrip(Phase start) : Errand(kScrapeBudgetFrames), phase_(start) {}
  const char* Name() const override { return "scrape"; }

 private:
  bool Work(Senses& s) override {
    switch (phase_) {
      case Phase::ToStation:
        if (s.walker.Toward(s.view.Station().centre, kStationRadius, s.view, s.hand)) Enter(Phase::PressScrape);
        return true;
      case Phase::PressScrape: return PressButton(s, Button::Scrape, Phase::RideToComb);
      case Phase::RideToComb:
        if (s.view.Shown(Button::Back) && ToolStill(s.view)) Enter(Phase::Choose);
        return ++waited_ < kShowPatience * 5;
      case Phase::Choose: return Choose(s);
      case Phase::Aim: return Aim(s);
      case Phase::Pop:
        s.hand.Lift();
        if (++waited_ >= kPopFrames) Enter(Phase::Press);
        return true;
      case Phase::Press: return Press(s);
      case Phase::PressBack: return PressButton(s, Button::Back, Phase::RideBack);
      case Phase::RideBack:
        if (!s.view.PlayerWalking() || s.view.Shown(Button::Back)) return ++waited_ < kShowPatience * 5;
        ++s.tally.scrapeTrips;
        return false;
    }
    return false;
  }

  bool PressButton(Senses& s, Button button, Phase next) {
    if (!s.view.Shown(button)) return ++waited_ < kShowPatience;
    if (s.hand.Tap(s.view.Centre(button))) Enter(next);
    return true;
  }

  bool ToolStill(const FarmView& view) {
    const glm::vec3 at = view.ToolPosition();
    still_ = glm::distance(at, lastTool_) < 1e-4f ? still_ + 1 : 0;
    lastTool_ = at;
    return still_ >= kStillFrames;
  }

  // The highest honey left that has not resisted too often.
  bool Choose(Senses& s) {
    s.hand.Lift();
    s.view.HoneyCells(cells_);
    const glm::vec3* best = nullptr;
    for (const glm::vec3& cell : cells_) {
      if (Tries(cell) >= kTriesPerCell) continue;
      if (!best || cell.y > best->y + 0.01f || (std::abs(cell.y - best->y) <= 0.01f && cell.x < best->x)) best = &cell;
    }
    if (!best) {
      Enter(Phase::PressBack);
      return true;
    }
    target_ = *best;
    tried_.push_back(target_);
    Enter(Phase::Aim);
    return true;
  }

  int Tries(glm::vec3 cell) const {
    return static_cast<int>(std::count_if(tried_.begin(), tried_.end(), [cell](glm::vec3 t) {
      return std::abs(t.x - cell.x) < 0.05f && std::abs(t.y - cell.y) < 0.05f;
    }));
  }

  // Steers the tool sideways and up only (a downward finger would press it into the
  // comb), to where the pop after letting go leaves it just above the target.
  bool Aim(Senses& s) {
    const glm::vec2 screen = s.view.ScreenSize();
    const glm::vec3 tool = s.view.ToolPosition();
    const glm::vec2 error(target_.x - tool.x, std::max(0.0f, target_.y + kAimAbove - kPop - tool.y));
    if ((std::abs(error.x) < kAimed && error.y < kAimed) || ++waited_ > kAimFrames) {
      Enter(Phase::Pop);
      return true;
    }
    if (!s.hand.IsDragging()) {
      s.hand.Drag(screen * glm::vec2(0.5f, 0.3f));
      return true;
    }
    const float step = screen.x / 25.0f;  // under the tool's own limit of a twentieth
    const glm::vec2 move = glm::clamp(error / kToolUnitsPerPixel, glm::vec2(-step, 0.0f), glm::vec2(step, step));
    const glm::vec2 to = s.hand.Position() + move;
    if (to.x < 0.1f * screen.x || to.x > 0.9f * screen.x || to.y > 0.9f * screen.y) {
      s.hand.Lift();  // out of room on the screen: take the finger back to the middle
      return true;
    }
    s.hand.Drag(to);
    return true;
  }

  // The finger comes down high on the screen and slides down for half the screen's
  // height, then rests: the tool presses in and drives down at the speed the honey allows.
  bool Press(Senses& s) {
    const glm::vec2 screen = s.view.ScreenSize();
    const glm::vec3 tool = s.view.ToolPosition();
    if (!s.hand.IsDragging()) {
      s.hand.Drag(screen * glm::vec2(0.5f, 0.85f));
      lowest_ = tool.y;
      sinceLower_ = 0;
      return true;
    }
    if (tool.y < lowest_ - 0.01f) {
      lowest_ = tool.y;
      sinceLower_ = 0;
    }
    if (tool.y < target_.y - kBelowCell || ++sinceLower_ > kStuckFrames || ++waited_ > kPressFrames) {
      Enter(Phase::Choose);
      return true;
    }
    const glm::vec2 at = s.hand.Position();
    if (at.y > 0.35f * screen.y) s.hand.Drag({at.x, at.y - screen.y / 160.0f});
    return true;
  }

  void Enter(Phase phase) {
    phase_ = phase;
    waited_ = 0;
  }

  Phase phase_;
  int waited_ = 0;
  int still_ = 0;
  glm::vec3 lastTool_{0.0f};
  glm::vec3 target_{0.0f};
  float lowest_ = 0.0f;
  int sinceLower_ = 0;
  std::vector<glm::vec3> cells_;
  std::vector<glm::vec3> tried_;
};

}  // namespace

std::unique_ptr<Errand> Scrape() { return std::make_unique<ScrapeTrip>(ScrapeTrip::Phase::ToStation); }
std::unique_ptr<Errand> LeaveComb() { return std::make_unique<ScrapeTrip>(ScrapeTrip::Phase::PressBack); }

}  // namespace app::autoplay
