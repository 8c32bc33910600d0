/*
 * Gathers the screen boxes of the words on show: first the world labels, placed through the main
 * camera, then the canvas's texts, found by walking down its tree. A text is fitted to its
 * rectangle to get the extent of its words, then matched with the panel behind it. The font and
 * working lists are static and shared between calls, so calls must not overlap.
 */
#include "platform/ui/drawn_texts.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/text_place.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/world_label.h"

namespace engine {
namespace {

void FindPanel(const Transform& text, DrawnText& drawn) {
  for (const Transform* t = &text; t; t = t->Parent()) {
    const UIRect* rect = t->gameObject().GetComponent<UIRect>();
    if (!rect || !t->gameObject().GetComponent<UIImage>()) continue;
    // The position is taken as the rectangle's centre: at (100, 50) with size (40, 20) the panel
    // runs from (80, 40) to (120, 60).
    const glm::vec2 at(t->Position()), half = rect->PixelSize() * 0.5f;
    drawn.panel = &t->gameObject();
    drawn.panelMin = at - half, drawn.panelMax = at + half;
    return;
  }
}

struct Lister {
  const Font& font;
  std::vector<DrawnText>& out;
  TextLayout& layout;

  void Canvas(const Transform& t) {
    const GameObject& object = t.gameObject();
    // An inactive object ends the walk for its whole subtree, while a disabled or empty text is
    // only left out itself.
    if (!object.ActiveInHierarchy()) return;
    const UIText* text = object.GetComponent<UIText>();
    const UIRect* rect = object.GetComponent<UIRect>();
    if (text && rect && text->enabled() && !text->text.empty()) {
      const glm::vec2 box = rect->PixelSize();
      // A font size of 24 under a total scale of 2 is fitted at 48 pixels; abs keeps the size of a
      // flipped text positive.
      const float size = text->fontSize * std::abs(t.LossyScale().y);
      const TextFit fit = FitText(font, text->text, size, box, text->maxLines, text->shrinkToFit, layout);
      const auto [min, max] = FittedTextRect(fit, glm::vec2(t.Position()), box.x, AlignOf(text->align));
      DrawnText& drawn = out.emplace_back(DrawnText{&object, min, max, false});
      FindPanel(t, drawn);
    }
    for (const Transform* child : t.Children()) Canvas(*child);
  }
};

}  // namespace

void ListDrawnTexts(const Scene& scene, std::vector<DrawnText>& out) {
  static const Font font{LabelFontAtlas()};
  static TextLayout layout;
  static std::vector<WorldLabel*> labels;
  static std::vector<LabelPlace> places;
  out.clear();
  if (const Camera* camera = Camera::main()) {
    WorldLabel::ShownIn(scene, labels);
    const float scale = InterfaceScale(scene);
    PlaceLabels(labels, *camera, font, scale, layout, places);
    for (size_t i = 0; i < labels.size(); ++i) {
      const LabelPlace& place = places[i];
      // Labels and places share an index, so a hidden label still has its entry.
      if (!place.shown) continue;
      out.push_back(
          {&labels[i]->gameObject(), place.centre - place.size * 0.5f, place.centre + place.size * 0.5f, true});
    }
  }
  const engine::Canvas* canvas = scene.Service<engine::Canvas>();
  if (canvas && canvas->IsActiveAndEnabled()) Lister{font, out, layout}.Canvas(canvas->transform());
}

}  // namespace engine
