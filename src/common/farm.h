#pragma once
// The farm's collaborators: the parts of the game that others call on. The session finds
// them once, after the scene's files have loaded and before any creation step, and hands
// them to the components as a service of the scene; nothing finds them through statics,
// so the order the scene lists its parts in does not decide who is ready first.
#include "common/engine.h"

namespace game {

class BeeHive;
class CameraController;
class FarmSave;
class FirstLoopGuide;
class GameManager;
class HoneyFlowController;
class Joystick;
class PauseMenu;
class PlayerController;
class PlayerStats;
class UIManager;

struct Farm {
  Ref<UIManager> ui;
  Ref<PlayerStats> stats;
  Ref<GameManager> manager;
  Ref<BeeHive> hive;
  Ref<HoneyFlowController> flow;
  Ref<PlayerController> player;
  Ref<CameraController> camera;
  Ref<FirstLoopGuide> guide;
  Ref<PauseMenu> pause;
  Ref<Joystick> joystick;
  Ref<FarmSave> save;
};

// The farm of the scene; one with every part missing when the scene has none, so that
// using a part reads as a reference that points at nothing.
const Farm& FarmOf(const Scene& scene);
const Farm& FarmOf(const Component& component);

}  // namespace game
