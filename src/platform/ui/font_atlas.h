#pragma once
// The interface font as baked at build time (tools/bake_font_atlas writes the definition of
// LabelFontAtlas from DejaVu Sans Bold): one distance-field atlas, each glyph's place in it,
// and the kerning between the baked characters.
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

struct BakedGlyph {
  uint32_t codepoint;
  glm::vec2 uvMin, uvMax;  // in the atlas, 0..1, v down
  glm::vec2 offset;        // bottom-left of the quad from the pen, per unit of font size, y up
  glm::vec2 size;          // per unit of font size
  float advance;           // per unit of font size
};

struct BakedKerning {
  uint32_t left, right;
  float amount;  // per unit of font size
};

struct FontAtlas {
  float ascent, descent;  // per unit of font size; descent below the baseline (negative)
  int width, height;
  const uint8_t* pixels;  // one byte a pixel, rows from the top; 128 = on the outline
  const BakedGlyph* glyphs;
  size_t glyphCount;
  const BakedKerning* kerning;  // ordered by left, then right
  size_t kerningCount;
  // How far out from a glyph's edge its distance reaches, per unit of font size: the
  // distance falls from 128 on the edge to 0 there.
  float reach;
};

const FontAtlas& LabelFontAtlas();

}  // namespace engine
