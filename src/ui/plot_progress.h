#pragma once
// How far each plot's cycle is, on its state tag: "Plant 3/9" while it is planted, "Water
// 4/9" while its flowers grow, "Bees 5/9" while the bees collect them, out of the plot's
// cells. It writes only the tags' text, after the plots have settled their state.
#include <string>
#include <vector>

#include "common/engine.h"

namespace game {

class Garden;

class PlotProgress : public Component {
 public:
  void Start() override;
  void LateUpdate() override;

  static void Reflect(Fields<PlotProgress>&) {}

 private:
  std::vector<Ref<Garden>> plots_;
  std::string text_;  // the tag being written, kept to reuse its room
};

}  // namespace game
