/*
 * Turns UTF-8 text into positioned glyph quads from a baked atlas. The constructor indexes the
 * glyphs by codepoint; Layout then decodes each character with NextCodepoint, looks it up with
 * Find, and moves a pen along the baseline by kerning and advance. The font keeps a reference to
 * the atlas, which must outlive it.
 */
#include "platform/ui/font.h"

#include <algorithm>

namespace engine {
namespace {

constexpr uint32_t kReplacement = '?';

}  // namespace

Font::Font(const FontAtlas& atlas) : atlas_(atlas) {
  glyphs_.reserve(atlas.glyphCount);
  for (size_t i = 0; i < atlas.glyphCount; ++i) {
    const BakedGlyph& b = atlas.glyphs[i];
    glyphs_[b.codepoint] = Glyph{b.uvMin, b.uvMax, b.offset, b.size, b.advance};
  }
}

const Glyph* Font::Find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it == glyphs_.end()) it = glyphs_.find(kReplacement);
  // Null only when the atlas has neither the character nor the replacement.
  return it == glyphs_.end() ? nullptr : &it->second;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  const BakedKerning* end = atlas_.kerning + atlas_.kerningCount;
  // The binary search relies on the table being sorted by left, then right. It yields the first
  // pair not below the wanted one, hence the equality test afterwards.
  const BakedKerning* k = std::lower_bound(atlas_.kerning, end, BakedKerning{left, right, 0.0f},
                                           [](const BakedKerning& a, const BakedKerning& b) {
                                             return a.left != b.left ? a.left < b.left : a.right < b.right;
                                           });
  return k != end && k->left == left && k->right == right ? k->amount : 0.0f;
}

void Font::Layout(std::string_view text, float size, TextLayout& out) const {
  out.quads.clear();
  out.ascent = Ascent() * size;
  out.descent = Descent() * size;
  float pen = 0.0f;
  uint32_t previous = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    const Glyph* g = Find(cp);
    // A skipped character leaves `previous` alone, so its neighbours are kerned as if adjacent.
    if (!g) continue;
    if (previous) pen += Kerning(previous, cp) * size;
    // A glyph without width, such as a space, moves the pen but draws nothing.
    if (g->size.x > 0.0f) {
      glm::vec2 min(pen + g->offset.x * size, g->offset.y * size);
      out.quads.push_back({min, min + g->size * size, g->uvMin, g->uvMax});
    }
    pen += g->advance * size;
    previous = cp;
  }
  out.width = pen;
}

uint32_t NextCodepoint(std::string_view text, size_t& i) {
  constexpr uint32_t kBad = 0xFFFD;
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  // The caller must ensure i < text.size(). At least this byte is consumed, so a decoding loop
  // always moves on.
  uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;
  // Counts the continuation bytes to follow; -1 marks bytes that cannot begin a character,
  // including 0xC0 and 0xC1, which could only start overlong forms.
  int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0) return kBad;
  // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, so cp goes
  // 0x2, 0x82, 0x20AC.
  uint32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed: C3 41 reads as U+FFFD, then 'A'.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kBad;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF));
  return overlong || (cp >= 0xD800 && cp < 0xE000) ? kBad : cp;
}

}  // namespace engine
