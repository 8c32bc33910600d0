// A plot's work for one cycle: walk in at its near edge, press plant and walk the planting
// volume up and down the plot until every cell is planted, then press water and do the
// same until every flower has grown. The plot turns to Collecting by itself then.
#include "app/autoplay/errand.h"
#include "app/autoplay/farm_view.h"
#include "app/autoplay/hand.h"
#include "app/autoplay/tally.h"
#include "app/autoplay/walker.h"

namespace app::autoplay {
namespace {

// The tool volumes sit ahead of the player and span the plot's three columns, so a walk
// up the plot's middle line passes over every cell. Stops short of the edges, inside.
constexpr float kInsideNearEdge = 0.7f;
constexpr float kInsideFarEdge = 0.9f;
constexpr float kOutside = 1.2f;
constexpr float kSpotRadius = 0.25f;
constexpr int kButtonPatience = 45;  // frames for a button to show after walking in
constexpr int kMostSweeps = 8;
constexpr int kPlotBudgetFrames = 60 * 60;

class Tending : public Errand {
 public:
  explicit Tending(size_t plot) : Errand(kPlotBudgetFrames), plot_(plot) {}
  const char* Name() const override { return "tend plot"; }

 private:
  enum class Phase { WalkIn, Press, Sweep, StepOut };

  bool Work(Senses& s) override {
    const Plot& plot = s.view.Plots()[plot_];
    const game::GardenState state = s.view.StateOf(plot);
    if (state == game::GardenState::Collecting) {
      if (worked_) ++s.tally.plotsTended;
      s.hand.Lift();
      return false;
    }
    switch (phase_) {
      case Phase::WalkIn:
        if (s.walker.Toward(Spot(plot, NearZ(plot)), kSpotRadius, s.view, s.hand)) Enter(Phase::Press);
        return true;
      case Phase::Press: return Press(s, state);
      case Phase::Sweep: return Sweep(s, plot, state);
      case Phase::StepOut:
        if (s.walker.Toward(Spot(plot, NearZ(plot) - kOutside - kInsideNearEdge), kSpotRadius, s.view, s.hand)) {
          Enter(Phase::WalkIn);
        }
        return true;
    }
    return false;
  }

  // The plot shows its plant or water button to a player who walks in; one who was
  // inside already when the plot turned back to planting steps out and in again.
  bool Press(Senses& s, game::GardenState state) {
    const Button button = state == game::GardenState::Planting ? Button::Plant : Button::Water;
    if (!s.view.Shown(button)) {
      if (++waited_ > kButtonPatience) Enter(Phase::StepOut);
      return true;
    }
    if (s.hand.Tap(s.view.Centre(button))) {
      worked_ = true;
      working_ = state;
      sweeps_ = 0;
      Enter(Phase::Sweep);
    }
    return true;
  }

  bool Sweep(Senses& s, const Plot& plot, game::GardenState state) {
    if (state != working_) {  // planted: on to watering
      Enter(Phase::Press);
      return true;
    }
    const float z = up_ ? plot.area.centre.z + plot.area.half.y - kInsideFarEdge : NearZ(plot);
    if (s.walker.Toward(Spot(plot, z), kSpotRadius, s.view, s.hand)) {
      up_ = !up_;
      if (++sweeps_ > kMostSweeps) Enter(Phase::StepOut);  // a cell missed: press again
    }
    return true;
  }

  void Enter(Phase phase) {
    phase_ = phase;
    waited_ = 0;
    up_ = true;
  }
  static float NearZ(const Plot& plot) { return plot.area.centre.z - plot.area.half.y + kInsideNearEdge; }
  static glm::vec3 Spot(const Plot& plot, float z) { return {plot.area.centre.x, 0.0f, z}; }

  size_t plot_;
  Phase phase_ = Phase::WalkIn;
  game::GardenState working_ = game::GardenState::Planting;
  bool worked_ = false;
  bool up_ = true;
  int waited_ = 0;
  int sweeps_ = 0;
};

}  // namespace

std::unique_ptr<Errand> TendPlot(size_t plot) { return std::make_unique<Tending>(plot); }

}  // namespace app::autoplay
