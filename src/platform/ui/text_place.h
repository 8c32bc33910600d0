#pragma once
#include "platform/private_header.h"
// Where the interface's words are drawn: a canvas text in its rectangle, a world label's
// box over its point. The drawing and the list of drawn words (drawn_texts.h) both ask here.
//
// A text sits at its size on one line when it fits; a text allowed two lines breaks at the
// space that makes its longer line shortest, and is drawn smaller when even so it would
// reach past the rectangle's sides or top and bottom.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/font.h"

namespace engine {

class Camera;
class Scene;
class WorldLabel;

constexpr int kLeft = -1, kCenter = 0, kRight = 1;
int AlignOf(const std::string& align);

struct TextFit {
  float size = 0.0f;                          // pixels
  size_t lineBreak = std::string_view::npos;  // the space the second line starts after; npos: one line
  glm::vec2 extent{0.0f};                     // the drawn text's width and height, pixels
  float lineStep = 0.0f;                      // from one line's centre to the next's
};

// `box` in pixels; `shrink` lets a one-line text grow smaller to fit the width (two lines
// always may). `scratch` keeps its room between calls.
TextFit FitText(const Font& font, std::string_view text, float size, glm::vec2 box, int maxLines, bool shrink,
                TextLayout& scratch);
// The drawn text's rectangle (min, max) for a fit in the box around `centre`.
std::pair<glm::vec2, glm::vec2> FittedTextRect(const TextFit& fit, glm::vec2 centre, float boxWidth, int align);

// The canvas's scale, or the one it would have, for world labels in a scene without one.
float InterfaceScale(const Scene& scene);

struct LabelPlace {
  bool shown = false;                  // false: no text, or its point behind the camera
  glm::vec2 point{0.0f};               // the label's point on the screen, pixels
  glm::vec2 centre{0.0f}, size{0.0f};  // the box, pixels
  float fontSize = 0.0f;
};
// Every label's box, in the order given. A label is kept on the screen while its point is
// on it, but never pushed into another label: it stops where it would touch one. `out`
// keeps its room between calls.
void PlaceLabels(const std::vector<WorldLabel*>& labels, const Camera& camera, const Font& font, float scale,
                 TextLayout& scratch, std::vector<LabelPlace>& out);

}  // namespace engine
