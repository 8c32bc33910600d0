#include "platform/ui/ui_draw_list.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/world_label.h"

namespace engine {
namespace {

constexpr int kLeft = -1, kCenter = 0, kRight = 1;
constexpr float kLabelMargin = 6.0f;  // canvas units between a world label and the screen's edge

int AlignOf(const std::string& align) { return align == "left" ? kLeft : align == "right" ? kRight : kCenter; }

float CornerOf(const UIImage& image, glm::vec2 size, float scale) {
  if (image.shape == "circle") return std::min(size.x, size.y) * 0.5f;
  if (image.shape == "rounded") return std::min(image.cornerRadius * scale, std::min(size.x, size.y) * 0.5f);
  return 0.0f;
}

// The canvas's scale, or the one it would have, for world labels in a scene without one.
float InterfaceScale(const Scene& scene) {
  if (const Canvas* canvas = scene.Service<Canvas>()) return canvas->Scale();
  return std::min(static_cast<float>(Screen::width()) / 540.0f, static_cast<float>(Screen::height()) / 960.0f);
}

// Where a world label's box of `size` is drawn for its anchor point `at`: inside the safe
// part of the screen, a little in from its edge, while the point is on the screen; a point
// that leaves the screen takes the box along from there, so a label never jumps.
glm::vec2 KeptOnScreen(glm::vec2 at, glm::vec2 size, float margin) {
  const glm::vec2 screen(Screen::width(), Screen::height());
  const glm::vec2 low = Screen::SafeOrigin() + size * 0.5f + margin;
  const glm::vec2 high = Screen::SafeOrigin() + Screen::SafeSize() - size * 0.5f - margin;
  glm::vec2 out;
  for (int i = 0; i < 2; ++i) {
    if (low[i] > high[i]) {
      out[i] = at[i];  // wider than the screen: nothing to keep it in
    } else if (at[i] < 0.0f) {
      out[i] = low[i] + at[i];
    } else if (at[i] > screen[i]) {
      out[i] = high[i] + at[i] - screen[i];
    } else {
      out[i] = std::clamp(at[i], low[i], high[i]);
    }
  }
  return out;
}

}  // namespace

void UiDrawList::Build(const Scene& scene, const Font& font) {
  vertices_.clear();
  AddLabels(scene, font, InterfaceScale(scene));
  if (const Canvas* canvas = scene.Service<Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
    AddElement(canvas->transform(), font);
  }
}

void UiDrawList::AddLabels(const Scene& scene, const Font& font, float scale) {
  const Camera* camera = Camera::main();
  if (!camera) return;
  WorldLabel::ShownIn(scene, labels_);
  for (const WorldLabel* label : labels_) {
    glm::vec2 at;
    if (label->text.empty() || !label->ScreenPoint(*camera, at)) continue;
    float size = label->fontSize * scale;
    font.Layout(label->text, size, layout_);
    glm::vec2 box(layout_.width + 2.0f * label->padding.x * scale, size * 1.0f + 2.0f * label->padding.y * scale);
    at = KeptOnScreen(at, box, kLabelMargin * scale);
    AddShape(at, box, std::min(label->cornerRadius * scale, box.y * 0.5f), label->backgroundColor);
    AddText(font, label->text, size, at, 0.0f, kCenter, label->textColor);
  }
}

void UiDrawList::AddElement(const Transform& t, const Font& font) {
  const GameObject& object = t.gameObject();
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
  if (const UIText* text = object.GetComponent<UIText>(); text && text->enabled() && !text->text.empty()) {
    float pixels = text->fontSize * std::abs(t.LossyScale().y);
    if (text->shrinkToFit) pixels = FittingSize(font, text->text, pixels, size.x);
    Color outline = text->outlineColor;
    outline.w *= text->color.w;
    if (outline.w > 0.0f && text->outlineWidth > 0.0f) {
      AddText(font, text->text, pixels, centre, size.x, AlignOf(text->align), outline, text->outlineWidth);
    }
    AddText(font, text->text, pixels, centre, size.x, AlignOf(text->align), text->color);
  }
  for (const Transform* child : t.Children()) AddElement(*child, font);
}

float UiDrawList::FittingSize(const Font& font, std::string_view text, float size, float width) {
  font.Layout(text, size, layout_);
  return layout_.width > width && layout_.width > 0.0f ? size * width / layout_.width : size;
}

void UiDrawList::AddShape(glm::vec2 centre, glm::vec2 size, float cornerRadius, Color color) {
  if (color.w <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
  // One pixel of margin so the smoothed edge is not cut off by the quad.
  glm::vec2 half = size * 0.5f, margin(1.0f);
  AddQuad(centre - half - margin, centre + half + margin, -half - margin, half + margin, color,
          {half.x, half.y, cornerRadius, 0.0f});
}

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
