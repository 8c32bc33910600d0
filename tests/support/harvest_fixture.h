#pragma once
// A game session driven by finger events given here, which reach the game in the next frame.
// By default it runs the harvest test scene (tests/data/harvest): the scraping tool at the
// centre of the comb, a game manager, the honey flow, a player, a camera, a jump clone and
// sample honey units under "Samples", with every engine stage. Header-only: the scene's
// folder is known to the test programs.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "harvest/collecting_tool.h"
#include "platform/input/touch_script.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace testing_support {

class HarvestFixture {
 public:
  explicit HarvestFixture(int width = 540, int height = 960) : HarvestFixture(TestScene(width, height)) {}
  // Without a save path the session saves in a folder of its own.
  explicit HarvestFixture(app::SessionOptions options) {
    if (options.savePath.empty()) options.savePath = dir_.File("progress.db");
    session_ = OpenSession(options);
    session_->SetTouchFeeder([this](long, engine::TouchTracker& touches) { FeedPending(touches); });
  }

  engine::Scene& scene() { return session_->scene(); }
  void Frames(int count, float frameTime = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) session_->Step(frameTime);
  }

  void Down(glm::vec2 at, int finger = 0) { pending_.push_back({0, engine::TouchEvent::Kind::Down, finger, at.x, at.y}); }
  void Move(glm::vec2 at, int finger = 0) { pending_.push_back({0, engine::TouchEvent::Kind::Move, finger, at.x, at.y}); }
  void Up(glm::vec2 at, int finger = 0) { pending_.push_back({0, engine::TouchEvent::Kind::Up, finger, at.x, at.y}); }

  engine::GameObject& Find(const std::string& path) {
    engine::GameObject* found = scene().Find(path);
    if (!found) throw std::runtime_error("no object " + path);
    return *found;
  }
  game::CollectingTool& Tool() { return *Find("Tool").GetComponent<game::CollectingTool>(); }
  // A honey unit of the first or second flower type at `position`.
  engine::GameObject& PlaceHoney(int kind, glm::vec3 position) {
    const engine::GameObject& unit = Find("Samples/HoneyUnit_" + std::to_string(kind));
    return *scene().Instantiate(unit, position, glm::identity<glm::quat>());
  }

 private:
  static app::SessionOptions TestScene(int width, int height) {
    app::SessionOptions options;
    options.scenePath = BEEYARD_TEST_DATA "/harvest/harvest.scene.json";
    options.width = width;
    options.height = height;
    return options;
  }
  void FeedPending(engine::TouchTracker& touches) {
    for (const engine::TouchEvent& e : pending_) {
      const glm::vec2 at{e.x, e.y};
      switch (e.kind) {
        case engine::TouchEvent::Kind::Down: touches.Down(e.finger, at); break;
        case engine::TouchEvent::Kind::Move: touches.Move(e.finger, at); break;
        case engine::TouchEvent::Kind::Up: touches.Up(e.finger, at); break;
      }
    }
    pending_.clear();
  }

  TempDir dir_;
  std::unique_ptr<app::GameSession> session_;
  std::vector<engine::TouchEvent> pending_;
};

}  // namespace testing_support
