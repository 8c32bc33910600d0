#pragma once
// A scene fixture whose scene has the game's parts wired as a session wires them, before
// its creation steps; a part the others would need may be missing, as in a test of one part.
#include <string>

#include "app/farm_wiring.h"
#include "support/physics_fixture.h"
#include "support/scene_fixture.h"

namespace testing_support {

template <class Fixture>
class Farmed : public Fixture {
 public:
  Farmed() {
    this->SetBeforeCreation([this] {
      (void)app::WireFarm(this->scene(), farm_);  // no needs: a test scene of a few parts
      return engine::Result<void>();
    });
  }
  // The scene outlives this class's members: it goes on without the farm.
  ~Farmed() { this->scene().template SetService<game::Farm>(nullptr); }

 private:
  game::Farm farm_;
};

using FarmFixture = Farmed<SceneFixture>;
using FarmPhysicsFixture = Farmed<PhysicsFixture>;

}  // namespace testing_support
