#pragma once
// A component that writes down every physics report its object hears, for the physics
// tests: "Volume enter Mover", with the frame time seen inside the report.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace physics_test {

struct Heard {
  std::string line;
  float deltaTime;
};

class PhysicsLog : public engine::Component {
 public:
  static std::vector<Heard> heard;
  std::function<void(engine::Collider&)> onEnter;  // lets a test act inside a report

  void OnTriggerEnter(engine::Collider& other) override {
    Note("enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(engine::Collider& other) override { Note("stay", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("exit", other); }
  void OnCollisionStay(engine::Collider& other) override { Note("collision", other); }

  // The lines heard since the last call.
  static std::vector<std::string> Take() {
    std::vector<std::string> lines;
    for (const Heard& h : heard) lines.push_back(h.line);
    heard.clear();
    return lines;
  }

 private:
  void Note(const char* what, engine::Collider& other) {
    heard.push_back({gameObject().Name() + " " + what + " " + other.gameObject().Name(), engine::Time::deltaTime()});
  }
};

}  // namespace physics_test
