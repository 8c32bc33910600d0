#pragma once
// A font baked into a signed-distance atlas (at build time, see font_atlas.h): each glyph
// is stored once, at one size, as distances to its outline, so text stays sharp at any size
// on screen. Text layout (glyph quads, width, line metrics) is plain data; the GL backend
// only draws it.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/font_atlas.h"

namespace engine {

struct Glyph {
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas, 0..1, v down
  glm::vec2 offset{0.0f};              // bottom-left of the quad from the pen, per unit of font size, y up
  glm::vec2 size{0.0f};                // per unit of font size
  float advance = 0.0f;                // per unit of font size
};

// Laid-out text: quads in pixels from the start of the baseline, y up.
struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct TextLayout {
  float width = 0.0f;    // the pen's advance over the whole text
  float ascent = 0.0f;   // above the baseline
  float descent = 0.0f;  // below it (negative)
  std::vector<GlyphQuad> quads;
};

class Font {
 public:
  explicit Font(const FontAtlas& atlas);

  const Glyph* Find(uint32_t codepoint) const;         // the replacement glyph '?' when absent
  float Kerning(uint32_t left, uint32_t right) const;  // per unit of font size
  float Ascent() const { return atlas_.ascent; }       // per unit of font size
  float Descent() const { return atlas_.descent; }
  float Reach() const { return atlas_.reach; }  // see FontAtlas::reach

  // Lays out one line of UTF-8 text at `size` pixels; `out` keeps its capacity.
  void Layout(std::string_view text, float size, TextLayout& out) const;

  int AtlasWidth() const { return atlas_.width; }
  int AtlasHeight() const { return atlas_.height; }
  const uint8_t* AtlasPixels() const { return atlas_.pixels; }  // one byte a pixel; 128 = on the outline

 private:
  const FontAtlas& atlas_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
};

// Decodes one UTF-8 character at `i` and moves past it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace engine
