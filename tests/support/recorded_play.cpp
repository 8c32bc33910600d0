/*
 * Plays the game frame by frame while building a script whose lines carry frame numbers of the
 * whole play. Parts known beforehand go through Play and Record; touches worked out from what the
 * scene shows go through Finger. Both then advance the game through Idle, which also calls the
 * test's watcher. The functions at the end look at the scene again between touches and choose the
 * next one from it.
 */
#include "support/recorded_play.h"
#include "support/current_farm.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "harvest/collecting_tool.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "progress/game_manager.h"

namespace testing_support {
namespace {
using engine::GameObject;
using Kind = engine::TouchEvent::Kind;

constexpr float kFrame = 1.0f / 60.0f;  // the program's default frame time
constexpr float kStride = 0.1f;         // a frame's walk at full deflection
const glm::vec2 kComb{270, 500};        // a finger on the comb view, clear of the buttons
constexpr float kToolPerPixel = 0.02f;  // the tool follows a free finger by this much
// At 0.02 a pixel this moves the tool at most 0.4 along each axis in a frame.
constexpr float kFingerStep = 20.0f;    // pixels a frame, under the tool's cap of 27

glm::vec3 ToolAt() { return testing_support::CurrentFarm().manager->currentTool->transform().Position(); }
}  // namespace

RecordedPlay::RecordedPlay(const std::string& savePath) : game_(app::SessionOptions{"", savePath}) { Idle(1); }

void RecordedPlay::Play(const TouchScriptBuilder& part) {
  Record(part.Text());
  // A builder starts at frame 1, so NextFrame() - 1 is the part's length: a lone tap uses frames 1
  // and 2, and two frames are played. Record comes first because it counts from the frames played
  // so far.
  Idle(part.NextFrame() - 1);
}

// The names are picked by the enum's value, so they must stay in its order. The game gets the
// position as read back from the text, already rounded by the printing, and the line is written
// before Idle moves the frame count on.
void RecordedPlay::Finger(Kind kind, glm::vec2 at) {
  static const char* const kNames[] = {"down", "move", "up"};
  std::ostringstream line;
  line << Frames() + 1 << ' ' << kNames[static_cast<int>(kind)] << " 0 " << at.x << ' ' << at.y << '\n';
  std::istringstream in(line.str());
  long frame = 0;
  std::string name;
  int finger = 0;
  glm::vec2 read;
  in >> frame >> name >> finger >> read.x >> read.y;
  script_ += line.str();
  game_.Touch(kind, read);
  Idle(1);
}

void RecordedPlay::Idle(long frames) {
  for (long i = 0; i < frames; ++i) {
    game_.Frames(1, kFrame);
    if (afterFrame_) afterFrame_();
  }
}

void RecordedPlay::WalkTo(glm::vec3 target) {
  const glm::vec3 d = target - Player();
  const float longest = std::max(std::abs(d.x), std::abs(d.z));
  const int frames = static_cast<int>(std::lround(longest / kStride));
  // Less than half a stride away there is nothing to walk; this also keeps a zero distance out of
  // the divisions below. A way of (3.4, -1.7) gives 34 frames with the stick at (1, -0.5).
  if (frames == 0) return;
  TouchScriptBuilder walk;
  walk.Stick(d.x / longest, d.z / longest, frames);
  Play(walk);
}

void RecordedPlay::Tap(const char* button) {
  TouchScriptBuilder tap;
  tap.Tap(Button(button));
  Play(tap);
}

// Script lines whose frames count from the next frame: put in to be played, and written
// down at their frames in the whole play.
void RecordedPlay::Record(const std::string& text) {
  game_.Queue(text);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    long frame = 0;
    words >> frame;
    std::string rest;
    std::getline(words, rest);
    // After 100 frames, "1 down 0 200 420" is written down as "101 down 0 200 420"; the rest keeps
    // its leading space.
    script_ += std::to_string(frame + Frames()) + rest + '\n';
  }
}

std::vector<GameObject*> HoneyLeft(engine::Scene& scene) {
  std::vector<GameObject*> cells;
  for (engine::CapsuleCollider* c : scene.FindObjectsOfType<engine::CapsuleCollider>()) {
    if (c->gameObject().CompareTag("Honey")) cells.push_back(&c->gameObject());
  }
  return cells;
}

std::vector<GameObject*> StandingJars(engine::Scene& scene) {
  std::vector<GameObject*> jars;
  for (engine::BoxCollider* c : scene.FindObjectsOfType<engine::BoxCollider>()) {
    GameObject& o = c->gameObject();
    if ((o.CompareTag("HoneyJar") || o.CompareTag("HoneyJar2")) && c->enabled()) jars.push_back(&o);
  }
  return jars;
}

// The cell may vanish under the tool, so both loops test the reference before each step, and its
// position is copied beforehand. Both loops are bounded, so the cell may still be there on return.
void ScrapeOff(RecordedPlay& play, engine::Ref<GameObject> cell) {
  glm::vec2 finger = kComb;
  play.Finger(Kind::Down, finger);
  auto steer = [&](glm::vec2 goal, float downward) {
    const glm::vec3 tool = ToolAt();
    glm::vec2 d = (goal - glm::vec2(tool.x, tool.y)) / kToolPerPixel;
    // A tool 1.0 short of the goal asks for 50 pixels and gets 20. A positive `downward` then
    // replaces the vertical part, so only x still follows the goal: 6 pixels lower the tool by
    // 0.12 a frame.
    d = glm::clamp(d, glm::vec2(-kFingerStep), glm::vec2(kFingerStep));
    if (downward > 0.0f) d.y = -downward;
    finger += d;
    play.Finger(Kind::Move, finger);
  };
  const glm::vec3 at = cell->transform().Position();
  for (int i = 0; i < 60 && cell && cell->ActiveInHierarchy(); ++i) {
    const glm::vec3 tool = ToolAt();
    if (glm::distance(glm::vec2(tool.x, tool.y), glm::vec2(at.x, at.y + 0.7f)) < 0.05f) break;
    steer({at.x, at.y + 0.7f}, 0.0f);
  }
  for (int i = 0; i < 240 && cell && cell->ActiveInHierarchy(); ++i) steer({at.x, at.y - 0.3f}, 6.0f);
  play.Finger(Kind::Up, finger);
  play.Idle(20);
}

bool ScrapeAllHoney(RecordedPlay& play) {
  // The list is made anew for each pass, so a cell that a press left behind is tried again, up to
  // 60 presses in all.
  for (int pass = 0; pass < 60; ++pass) {
    std::vector<GameObject*> left = HoneyLeft(play.scene());
    if (left.empty()) break;
    GameObject* lowest = *std::min_element(left.begin(), left.end(), [](GameObject* a, GameObject* b) {
      const glm::vec3 p = a->transform().Position(), q = b->transform().Position();
      return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
    ScrapeOff(play, *lowest);
  }
  return HoneyLeft(play.scene()).empty();
}

void PlantAndWaterGarden2(RecordedPlay& play) {
  play.WalkTo({3.4f, 0.0f, 0.0f});
  TouchScriptBuilder work;
  work.Stick(0, 1, 4).Wait(2);
  // Both button positions are read while the script is built, before any of its 173 frames is
  // played.
  work.Tap(play.Button("Canvas/HUD/Plant_2_Button")).Stick(0, 1, 55).Wait(5).Stick(0, -1, 26).Wait(2);
  work.Tap(play.Button("Canvas/HUD/WaterButton")).Stick(0, 1, 62).Wait(5);
  play.Play(work);
}

}  // namespace testing_support
