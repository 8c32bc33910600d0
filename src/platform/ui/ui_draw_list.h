#pragma once
#include "platform/private_header.h"
// What the interface draws in a frame, as plain data: quads in screen pixels, in drawing
// order. World labels come first (over the 3D view), then the canvas elements in
// hierarchy order, each object's image before its text. Every quad is two triangles of
// vertices that carry their shape, so one draw call shows the whole interface: shapes are
// signed-distance rectangles (round corners and circles stay smooth at any size), glyphs
// sample the font's distance atlas.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/fields.h"
#include "platform/ui/font.h"
#include "platform/ui/text_place.h"

namespace engine {

class Scene;
class Transform;
class UIText;
class WorldLabel;

struct UiVertex {
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
  glm::vec2 local{0.0f};     // shapes: pixels from the quad's centre; glyphs: atlas uv
  Color color{1.0f};
  // Shapes: half width, half height, corner radius, 0. Glyphs: how far the edge moves out
  // (in the atlas's distance, 0.5 at most), 0, 0, 1.
  glm::vec4 shape{0.0f};
};

class UiDrawList {
 public:
  void Build(const Scene& scene, const Font& font);
  const std::vector<UiVertex>& Vertices() const { return vertices_; }

  // Pieces, public so that tests can check them one at a time.
  void AddShape(glm::vec2 centre, glm::vec2 size, float cornerRadius, Color color);
  // `widen`: the glyphs drawn fatter by this share of `size` on every side (an outline).
  void AddText(const Font& font, std::string_view text, float size, glm::vec2 centre, float width, int align,
               Color color, float widen = 0.0f);

 private:
  void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 localMin, glm::vec2 localMax, Color color, glm::vec4 shape);
  void AddLabels(const Scene& scene, const Font& font, float scale);
  void AddElement(const Transform& t, const Font& font);
  void AddFittedText(const Font& font, const UIText& text, float scale, glm::vec2 centre, glm::vec2 box);

  std::vector<UiVertex> vertices_;
  std::vector<WorldLabel*> labels_;
  std::vector<LabelPlace> places_;
  TextLayout layout_;
};

}  // namespace engine
