/*
 * Sets up an empty scene on fresh global time and screen values, and runs frames whose input stage
 * first begins the touch frame, then takes the test's finger events, and last lets the canvas, if
 * there is one, handle them.
 */
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/sceneio/scene_loader.h"
#include "platform/ui/canvas.h"

namespace testing_support {

SceneFixture::SceneFixture() {
  engine::Time::Reset();
  engine::Screen::SetSize(540, 960);
  engine::Screen::SetSafeInsets({});
  scene_ = std::make_unique<engine::Scene>();
  stages_.input = &input_;
  engine::SetActiveTouchTracker(&touches_);
}

// The global tracker pointer refers to a member, so it is cleared before that member goes; the
// scene ends while the stages and input still exist.
SceneFixture::~SceneFixture() {
  engine::SetActiveTouchTracker(nullptr);
  scene_.reset();
}

bool SceneFixture::Load(const std::string& json) {
  engine::Result<void> result = engine::LoadSceneText(*scene_, json, "test.scene.json", beforeCreation_);
  EXPECT_TRUE(result.Ok()) << result.Error();
  return result.Ok();
}

void SceneFixture::Step(int frames, float frameTime) {
  for (int i = 0; i < frames; ++i) engine::RunFrame(*scene_, stages_, frameTime);
}

void SceneFixture::Input::RunStage() {
  fixture_.touches_.BeginFrame();
  if (fixture_.feed_) fixture_.feed_(fixture_.touches_);
  if (auto* canvas = fixture_.scene_->Service<engine::Canvas>()) canvas->HandleTouches();
}

engine::GameObject* SceneFixture::Find(const std::string& path) { return scene_->Find(path); }

}  // namespace testing_support
