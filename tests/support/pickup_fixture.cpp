/*
 * Writes the yard's scene text into the fixture's temporary folder, opens a session on it with a
 * save beside it, and steps that session by hand. Tests put clones of the samples before the
 * player, run frames, and read the outcome back from the scene or the current farm. Objects are
 * looked up by name or path, so the names in the scene text and the strings in the methods must
 * change together.
 */
#include "support/pickup_fixture.h"
#include "support/current_farm.h"

#include <stdexcept>

#include "harvest/player_trigger.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_text.h"
#include "player/joystick.h"
#include "progress/player_stats.h"
#include "support/open_session.h"

namespace testing_support {
namespace {

const char* kYard = R"({
  "meshes": {"Dot": {"shape": "sphere", "radius": 0.1, "segments": 4}},
  "materials": {"Gold": {"color": "#ffd23f"}},
  "objects": [
    {"name": "Samples", "active": false, "children": [
    {"name": "Coin", "components": [{"type": "MeshRenderer", "mesh": "Dot", "material": "Gold"}]},
    {"name": "Jar", "tag": "HoneyJar", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.6, 0.6, 0.6]}]},
    {"name": "Jar2", "tag": "HoneyJar2", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.6, 0.6, 0.6]}]},
    {"name": "Crate", "tag": "HoneyBox", "components": [{"type": "BoxCollider", "size": [0.46, 0.46, 0.46]}]},
    {"name": "CratePhysics", "components": [{"type": "BoxCollider", "size": [0.46, 0.46, 0.46]}, {"type": "Rigidbody"}]},
    {"name": "Flower", "tag": "Flower", "components": [
      {"type": "SphereCollider", "isTrigger": true, "center": [0, 0.5, 0], "radius": 0.2}, {"type": "Animator"},
      {"type": "Flower", "animator": "Samples/Flower"}],
     "children": [{"name": "Sprout"}, {"name": "Grown"}, {"name": "Dry"}]}
    ]},
    {"name": "Money", "components": [{"type": "UIRect"}, {"type": "UIText"}]},
    {"name": "Bees", "components": [{"type": "UIRect"}, {"type": "UIText"}]},
    {"name": "UI", "components": [{"type": "UIManager", "Money_Text": "Money", "BeeCount_Text": "Bees", "Money_obj": "Samples/Coin"}]},
    {"name": "PlayerStats", "components": [{"type": "PlayerStats"}]},
    {"name": "Stick", "components": [{"type": "Joystick", "Out_Circle": "Stick/Ring", "Inner_Circle": "Stick/Knob"}],
     "children": [{"name": "Ring", "components": [{"type": "UIRect", "size": [200, 200]}]},
                  {"name": "Knob", "components": [{"type": "UIRect", "size": [90, 90]}]}]},
    {"name": "Floor", "position": [0, -0.51, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
      {"type": "Animator"}, {"type": "PlayerController", "Speed": 0, "animator": "Player"}],
     "children": [
      {"name": "PickupTrigger", "components": [
        {"type": "SphereCollider", "isTrigger": true, "center": [0, 0.5, 0.15], "radius": 0.8}, {"type": "PlayerTrigger"}]},
      {"name": "BoxKnocker", "components": [
        {"type": "SphereCollider", "isTrigger": true, "center": [0, 0.7, 0.3], "radius": 0.75},
        {"type": "PhysicsTrigger", "HnyBoxWthPhyscs": "Samples/CratePhysics", "HnyBoxWthoutPhyscs": "Samples/Crate"}]}
     ]}
  ]
})";

}  // namespace

// The scene text must be on disk before the session opens, and a scene that fails to load throws
// out of here. One frame has already run when a test gets the fixture.
PickupFixture::PickupFixture() {
  app::SessionOptions options;
  options.scenePath = dir_.Write("yard.scene.json", kYard);
  options.savePath = dir_.File("save.db");
  session_ = OpenSession(options);
  Frames(1);
}

// Members go in reverse order: the session ends first, while the folder holding its save still
// exists, and then the folder is removed. Keep dir_ declared before session_.
PickupFixture::~PickupFixture() = default;

void PickupFixture::Frames(int count) {
  for (int i = 0; i < count; ++i) session_->Step(kFrame);
}

engine::Transform& PickupFixture::Player() { return scene().Find("Player")->transform(); }

// The name is a path below Samples, so "Jar2" clones "Samples/Jar2"; an unknown one throws instead
// of giving a null. The clone is placed with no rotation, whatever the sample's own is.
engine::GameObject& PickupFixture::Spawn(const std::string& name, glm::vec3 at) {
  engine::GameObject* original = scene().Find("Samples/" + name);
  if (!original) throw std::runtime_error("no sample " + name);
  return *scene().Instantiate(*original, at, glm::identity<glm::quat>());
}

// The amount in the progress store, whereas MoneyLabel reads the text on screen, so a test can
// check one against the other.
int PickupFixture::Money() const { return testing_support::CurrentFarm().stats->GetMoneyCount(); }

std::string PickupFixture::MoneyLabel() { return scene().Find("Money")->GetComponent<engine::UIText>()->text; }

std::vector<engine::GameObject*> PickupFixture::Coins() {
  std::vector<engine::GameObject*> coins;
  for (engine::MeshRenderer* r : scene().FindObjectsOfType<engine::MeshRenderer>()) {
    // The model coin is a child of Samples, so asking for no parent leaves it out and counts only
    // coins at the scene's root.
    if (r->gameObject().Name() == "Coin" && !r->transform().Parent()) coins.push_back(&r->gameObject());
  }
  return coins;
}

int PickupFixture::JarsPickedUp() {
  return scene().Find("Player/PickupTrigger")->GetComponent<game::PlayerTrigger>()->JarsPickedUp();
}

}  // namespace testing_support
