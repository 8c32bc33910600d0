/*
 * Turns the active interface into a flat vertex list, rebuilt from nothing by each Build. World
 * labels and canvas elements take separate routes, but both end in AddShape and AddText, and
 * AddQuad alone appends vertices, so the order of calls is the order of drawing. The layout_
 * member is scratch shared by placing, fitting and drawing: each of them overwrites it, so sizes
 * and line breaks travel in LabelPlace and TextFit instead.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_place.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/world_label.h"

namespace engine {
namespace {

// Both round shapes stop at half the shorter side: a circle of 80 by 40 gets radius 20, a capsule,
// and a rounded radius of 12 at scale 2 drops from 24 to 15 in a box 30 high.
float CornerOf(const UIImage& image, glm::vec2 size, float scale) {
  if (image.shape == "circle") return std::min(size.x, size.y) * 0.5f;
  if (image.shape == "rounded") return std::min(image.cornerRadius * scale, std::min(size.x, size.y) * 0.5f);
  return 0.0f;
}

}  // namespace

void UiDrawList::Build(const Scene& scene, const Font& font) {
  vertices_.clear();
  // Labels need no canvas: InterfaceScale works out a scale from the screen when the scene has
  // none.
  AddLabels(scene, font, InterfaceScale(scene));
  if (const Canvas* canvas = scene.Service<Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
    AddElement(canvas->transform(), font);
  }
}

void UiDrawList::AddLabels(const Scene& scene, const Font& font, float scale) {
  const Camera* camera = Camera::main();
  if (!camera) return;
  WorldLabel::ShownIn(scene, labels_);
  PlaceLabels(labels_, *camera, font, scale, layout_, places_);
  // PlaceLabels keeps the order of labels_, so one index serves both lists.
  for (size_t i = 0; i < labels_.size(); ++i) {
    const WorldLabel& label = *labels_[i];
    const LabelPlace& place = places_[i];
    if (!place.shown) continue;
    AddShape(place.centre, place.size, std::min(label.cornerRadius * scale, place.size.y * 0.5f),
             label.backgroundColor);
    // Centred text ignores the width, hence the 0.
    AddText(font, label.text, place.fontSize, place.centre, 0.0f, kCenter, label.textColor);
  }
}

void UiDrawList::AddElement(const Transform& t, const Font& font) {
  const GameObject& object = t.gameObject();
  // An inactive object ends its whole branch, while a disabled image or text skips only itself and
  // the children are still visited.
  if (!object.ActiveInHierarchy()) return;
  const UIRect* rect = object.GetComponent<UIRect>();
  glm::vec2 centre(t.Position());
  glm::vec2 size = rect ? rect->PixelSize() : glm::vec2(0.0f);
  if (const UIImage* image = object.GetComponent<UIImage>(); image && image->enabled() && rect) {
    Color color = image->color;
    if (const UIButton* button = object.GetComponent<UIButton>(); button && button->IsHeld())
      color *= button->pressedTint;
    AddShape(centre, size, CornerOf(*image, size, t.LossyScale().y), color);
  }
  // Without a UIRect the box is zero, which FitText takes as no limit: one line at full size.
  if (const UIText* text = object.GetComponent<UIText>(); text && text->enabled() && !text->text.empty()) {
    AddFittedText(font, *text, std::abs(t.LossyScale().y), centre, size);
  }
  for (const Transform* child : t.Children()) AddElement(*child, font);
}

void UiDrawList::AddFittedText(const Font& font, const UIText& text, float scale, glm::vec2 centre, glm::vec2 box) {
  const TextFit fit = FitText(font, text.text, text.fontSize * scale, box, text.maxLines, text.shrinkToFit, layout_);
  const int align = AlignOf(text.align);
  Color outline = text.outlineColor;
  // An outline alpha of 0.8 under text at 0.5 is drawn at 0.4.
  outline.w *= text.color.w;
  auto line = [&](std::string_view words, glm::vec2 at) {
    if (outline.w > 0.0f && text.outlineWidth > 0.0f)
      AddText(font, words, fit.size, at, box.x, align, outline, text.outlineWidth);
    AddText(font, words, fit.size, at, box.x, align, text.color);
  };
  const std::string_view all = text.text;
  if (fit.lineBreak == std::string_view::npos) return line(all, centre);
  const glm::vec2 half(0.0f, fit.lineStep * 0.5f);
  // With y up the first line goes above the centre; a step of 40 puts the lines at +20 and -20.
  line(all.substr(0, fit.lineBreak), centre + half);
  // The + 1 drops the space at the break.
  line(all.substr(fit.lineBreak + 1), centre - half);
}

void UiDrawList::AddShape(glm::vec2 centre, glm::vec2 size, float cornerRadius, Color color) {
  if (color.w <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
  // One pixel of margin so the smoothed edge is not cut off by the quad.
  glm::vec2 half = size * 0.5f, margin(1.0f);
  // The local coordinates grow with the margin but the shape keeps its true half size: 100 by 40
  // gets a quad of 102 by 42 and still carries 50 and 20.
  AddQuad(centre - half - margin, centre + half + margin, -half - margin, half + margin, color,
          {half.x, half.y, cornerRadius, 0.0f});
}

// With a reach of 0.1, a widen of 0.08 moves the edge by 0.4, and from 0.09 on it stays at 0.45.
void UiDrawList::AddText(const Font& font, std::string_view text, float size, glm::vec2 centre, float width, int align,
                         Color color, float widen) {
  if (color.w <= 0.0f || size <= 0.0f) return;
  // The atlas's distance falls by 0.5 from the edge to the font's reach; not quite all of
  // it, so the widened edge stays inside the glyph's quad.
  const float edgeShift = 0.5f * std::min(widen / font.Reach(), 0.9f);
  font.Layout(text, size, layout_);
  float left = align == kLeft    ? centre.x - width * 0.5f
               : align == kRight ? centre.x + width * 0.5f - layout_.width
                                 : centre.x - layout_.width * 0.5f;
  // Centres the span from descent to ascent, not the baseline: 30 and -10 put the baseline 10
  // below the centre.
  glm::vec2 origin(left, centre.y - (layout_.ascent + layout_.descent) * 0.5f);
  for (const GlyphQuad& q : layout_.quads) {
    // The atlas has v growing downwards; the screen's y grows upwards.
    AddQuad(origin + q.min, origin + q.max, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, color,
            {edgeShift, 0.0f, 0.0f, 1.0f});
  }
}

void UiDrawList::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 localMin, glm::vec2 localMax, Color color,
                         glm::vec4 shape) {
  UiVertex a{min, localMin, color, shape}, b{{max.x, min.y}, {localMax.x, localMin.y}, color, shape},
      c{max, localMax, color, shape}, d{{min.x, max.y}, {localMin.x, localMax.y}, color, shape};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

}  // namespace engine
