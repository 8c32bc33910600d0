#pragma once
// A game session driven by finger events and touch scripts given here, which reach the game
// from the next frame on. By default it runs the harvest test scene (tests/data/harvest):
// the scraping tool at the centre of the comb, a game manager, the honey flow, a player, a
// camera, a jump clone and sample honey units under "Samples", with every engine stage;
// SessionOptions without a scene path open the farm. Header-only: the scene's folder is
// known to the test programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_session.h"
#include "harvest/collecting_tool.h"
#include "platform/input/touch_script.h"
#include "support/open_session.h"
#include "support/run_binary.h"
#include "support/touch_script_builder.h"

namespace testing_support {

class HarvestFixture {
 public:
  explicit HarvestFixture(int width = 540, int height = 960) : HarvestFixture(TestScene(width, height)) {}
  // Without a save path the session saves in a folder of its own.
  explicit HarvestFixture(app::SessionOptions options) {
    if (options.savePath.empty()) options.savePath = dir_.File("progress.db");
    session_ = OpenSession(options);
    session_->SetTouchFeeder([this](long frame, engine::TouchTracker& touches) { FeedDue(frame, touches); });
  }

  engine::Scene& scene() { return session_->scene(); }
  long Frame() const { return session_->Frame(); }
  void Frames(int count, float frameTime = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) session_->Step(frameTime);
  }

  // A finger event in the next frame.
  void Touch(engine::TouchEvent::Kind kind, glm::vec2 at, int finger = 0) {
    pending_.push_back({Frame() + 1, kind, finger, at.x, at.y});
  }
  void Down(glm::vec2 at, int finger = 0) { Touch(engine::TouchEvent::Kind::Down, at, finger); }
  void Move(glm::vec2 at, int finger = 0) { Touch(engine::TouchEvent::Kind::Move, at, finger); }
  void Up(glm::vec2 at, int finger = 0) { Touch(engine::TouchEvent::Kind::Up, at, finger); }
  // Puts the events of a touch script in: its frame k reaches the game k frames from now.
  void Queue(std::string_view script) {
    engine::Result<engine::TouchScript> parsed = engine::ParseTouchScript(script);
    if (!parsed) throw std::runtime_error("touch script: " + parsed.Error());
    for (engine::TouchEvent& e : parsed->events) e.frame += Frame();
    pending_.insert(pending_.end(), parsed->events.begin(), parsed->events.end());
  }
  // Plays the steps of `script` from the next frame on, until its last step has ended.
  void Play(const TouchScriptBuilder& script) {
    Queue(script.Text());
    Frames(static_cast<int>(script.NextFrame() - 1));
  }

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
  // The events due by `frame`, in the order they were put in.
  void FeedDue(long frame, engine::TouchTracker& touches) {
    auto later = std::stable_partition(pending_.begin(), pending_.end(),
                                       [frame](const engine::TouchEvent& e) { return e.frame <= frame; });
    engine::TouchScriptPlayer(std::vector<engine::TouchEvent>(pending_.begin(), later)).Feed(frame, touches);
    pending_.erase(pending_.begin(), later);
  }

  TempDir dir_;
  std::unique_ptr<app::GameSession> session_;
  std::vector<engine::TouchEvent> pending_;
};

}  // namespace testing_support
