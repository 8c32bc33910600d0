#include "platform/ui/text_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/world_label.h"

namespace engine {
namespace {

constexpr float kLabelMargin = 6.0f;  // canvas units between a world label and the screen's edge
constexpr float kLineGap = 0.08f;     // between two lines, per unit of font size
constexpr float kLabelGap = 1.0f;     // pixels a label kept on the screen stops short of another

float WidthOf(const Font& font, std::string_view text, float size, TextLayout& scratch) {
  font.Layout(text, size, scratch);
  return scratch.width;
}

// Text widths grow with the size in proportion, so a fit is one measure and one factor.
float Shrunk(float size, float width, float room) { return width > room && width > 0.0f ? size * room / width : size; }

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

// How far along its way from its point to where it is kept on the screen a label's box
// first comes within a pixel of another's, as a share of the way: 1 when it touches none on the way, or
// when it is on that one from its point already (then keeping it on the screen is not
// what put it there).
float FirstTouch(const LabelPlace& label, const LabelPlace& other) {
  const glm::vec2 reach = (label.size + other.size) * 0.5f + kLabelGap;
  float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 2; ++i) {
    const float from = label.point[i] - other.centre[i], move = label.centre[i] - label.point[i];
    if (move == 0.0f) {
      if (std::abs(from) >= reach[i]) return 1.0f;  // apart along this axis all the way
      continue;
    }
    const float a = (-reach[i] - from) / move, b = (reach[i] - from) / move;
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  if (enter >= leave || leave <= 0.0f || enter >= 1.0f || enter < 0.0f) return 1.0f;
  return enter;
}

}  // namespace

int AlignOf(const std::string& align) { return align == "left" ? kLeft : align == "right" ? kRight : kCenter; }

// The canvas's scale, or the one it would have, for world labels in a scene without one.
float InterfaceScale(const Scene& scene) {
  if (const Canvas* canvas = scene.Service<Canvas>()) return canvas->Scale();
  return std::min(static_cast<float>(Screen::width()) / 540.0f, static_cast<float>(Screen::height()) / 960.0f);
}

TextFit FitText(const Font& font, std::string_view text, float size, glm::vec2 box, int maxLines, bool shrink,
                TextLayout& scratch) {
  TextFit fit;
  const float lineHeight = (font.Ascent() - font.Descent()) * size;
  const float width = WidthOf(font, text, size, scratch);
  fit.size = size;
  fit.extent = {width, lineHeight};
  if (width <= box.x || box.x <= 0.0f) return fit;
  if (maxLines < 2) {
    if (shrink) fit.size = Shrunk(size, width, box.x);
    fit.extent *= fit.size / size;
    return fit;
  }
  float longest = width;
  for (size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
    const float line =
        std::max(WidthOf(font, text.substr(0, at), size, scratch), WidthOf(font, text.substr(at + 1), size, scratch));
    if (line < longest) longest = line, fit.lineBreak = at;
  }
  const float step = lineHeight + kLineGap * size;
  const float twoLineSize = std::min(Shrunk(size, longest, box.x), Shrunk(size, lineHeight + step, box.y));
  const float oneLineSize = std::min(Shrunk(size, width, box.x), Shrunk(size, lineHeight, box.y));
  if (fit.lineBreak == std::string_view::npos || oneLineSize >= twoLineSize) {
    fit.lineBreak = std::string_view::npos;
    fit.size = oneLineSize;
    fit.extent *= fit.size / size;
    return fit;
  }
  const float factor = twoLineSize / size;
  fit.size = twoLineSize;
  fit.extent = glm::vec2(longest, lineHeight + step) * factor;
  fit.lineStep = step * factor;
  return fit;
}

std::pair<glm::vec2, glm::vec2> FittedTextRect(const TextFit& fit, glm::vec2 centre, float boxWidth, int align) {
  const float left = align == kLeft    ? centre.x - boxWidth * 0.5f
                     : align == kRight ? centre.x + boxWidth * 0.5f - fit.extent.x
                                       : centre.x - fit.extent.x * 0.5f;
  const glm::vec2 min(left, centre.y - fit.extent.y * 0.5f);
  return {min, min + fit.extent};
}

void PlaceLabels(const std::vector<WorldLabel*>& labels, const Camera& camera, const Font& font, float scale,
                 TextLayout& scratch, std::vector<LabelPlace>& out) {
  out.resize(labels.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    const WorldLabel& label = *labels[i];
    LabelPlace& place = out[i] = LabelPlace{};
    if (label.text.empty() || !label.ScreenPoint(camera, place.point)) continue;
    place.shown = true;
    place.fontSize = label.fontSize * scale;
    font.Layout(label.text, place.fontSize, scratch);
    place.size = {scratch.width + 2.0f * label.padding.x * scale, place.fontSize + 2.0f * label.padding.y * scale};
    place.centre = KeptOnScreen(place.point, place.size, kLabelMargin * scale);
  }
  for (LabelPlace& place : out) {
    if (!place.shown) continue;
    float way = 1.0f;
    for (const LabelPlace& other : out) {
      if (&other != &place && other.shown) way = std::min(way, FirstTouch(place, other));
    }
    place.centre = place.point + (place.centre - place.point) * way;
  }
}

}  // namespace engine
