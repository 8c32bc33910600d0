// The physics world as a scene service: made before or after the scene's colliders, and
// torn down before or after its scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "physics_log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/loop/frame_loop.h"
#include "platform/physics/physics_world.h"
#include "platform/sceneio/scene_loader.h"

namespace {
using engine::PhysicsWorld;
using engine::Scene;
using physics_test::PhysicsLog;

// A body inside a trigger volume, and a child collider: switching it all off later runs
// every collider's OnDisable.
constexpr const char* kPhysicsScene = R"({"objects": [
  {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "PhysicsLog"}]},
  {"name": "Walker", "components": [{"type": "CharacterController"}, {"type": "PhysicsLog"}],
   "children": [{"name": "Hand", "components": [{"type": "SphereCollider", "isTrigger": true}]}]}]})";

class WorldLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    PhysicsLog::heard.clear();
    scene = std::make_unique<Scene>();
  }
  void LoadScene() {
    engine::Result<void> r = engine::LoadSceneText(*scene, kPhysicsScene, "test.scene.json");
    ASSERT_TRUE(r.Ok()) << r.Error();
  }
  void Frame() {
    engine::FrameStages stages;
    stages.physics = world.get();
    engine::RunFrame(*scene, stages, 0.02f);
  }
  std::unique_ptr<Scene> scene;
  std::unique_ptr<PhysicsWorld> world;
};

TEST_F(WorldLifetime, AWorldMadeAfterLoadingTakesInTheCollidersAlreadyThere) {
  LoadScene();
  world = std::make_unique<PhysicsWorld>(*scene);
  EXPECT_EQ(scene->Service<PhysicsWorld>(), world.get());
  Frame();
  EXPECT_EQ(PhysicsLog::Take(),
            (std::vector<std::string>{"Volume enter Walker", "Walker enter Volume", "Volume enter Hand"}));
}

TEST_F(WorldLifetime, TheSceneMayGoFirst) {
  world = std::make_unique<PhysicsWorld>(*scene);
  LoadScene();
  Frame();
  scene.reset();  // every collider leaves the world on its way out
  world.reset();  // and the world leaves the scene alone
}

TEST_F(WorldLifetime, TheWorldMayGoFirst) {
  world = std::make_unique<PhysicsWorld>(*scene);
  LoadScene();
  Frame();
  world.reset();
  EXPECT_EQ(scene->Service<PhysicsWorld>(), nullptr);
  scene->Find("Walker")->SetActive(false);  // colliders leave a world that is not there
  scene.reset();
}

}  // namespace
