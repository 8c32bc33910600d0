// Bakes the interface font into a signed-distance atlas at build time and writes it as a C++
// source file, so the game starts with its glyphs ready instead of computing every distance
// field at launch. Each glyph is stored once, at one size, as distances to its outline; the
// kerning between the baked characters goes along, since the game no longer reads the font.
//   bake_font_atlas FONT.ttf OUT.cpp
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {

// Reads a font, turns its characters into distance bitmaps, packs them into one image and prints
// the image and its tables as C++ arrays. The Atlas carries the result from step to step:
// BakeGlyphs fills the glyph list first, because both Pack and Kerning walk it, and WriteSource
// needs the positions and pixels Pack sets. Metrics are divided by the bake size, so they hold for
// one unit of font size and scale to any size. The output goes to a partial file that takes the
// final name only once it is complete.
constexpr float kBakeEm = 48.0f;  // pixels per em in the atlas
constexpr int kPadding = 6;       // atlas pixels of distance around each glyph
constexpr int kOnEdge = 128;
// Makes the distance range fill a byte: 128 / 6 is about 21.3 levels per pixel, so a point 6
// pixels outside the outline reaches 0 and one 6 pixels inside reaches the top of the range.
constexpr float kDistanceScale = static_cast<float>(kOnEdge) / kPadding;
constexpr int kAtlasWidth = 1024;

std::vector<uint32_t> BakedCodepoints() {
  std::vector<uint32_t> out;
  for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
  // Codes 127 to 159 are control characters with nothing to draw, so the list skips them.
  for (uint32_t c = 160; c < 256; ++c) out.push_back(c);
  for (uint32_t c : {0x2022u, 0x2026u, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2665u, 0x2713u}) out.push_back(c);
  return out;
}

// One glyph's distance bitmap and where it goes in the atlas.
struct Bitmap {
  uint32_t codepoint = 0;
  int glyphIndex = 0;
  // The offsets run from the glyph's origin on the baseline to the bitmap's top left corner, with
  // y pointing down.
  int width = 0, height = 0, xoff = 0, yoff = 0;
  int x = 0, y = 0;
  std::vector<unsigned char> pixels;
  float advance = 0.0f;  // per unit of font size
};

// The pair is kept as codepoints, although the font is asked by glyph index.
struct Kern {
  uint32_t left, right;
  float amount;  // per unit of font size
};

struct Atlas {
  float ascent = 0.0f, descent = 0.0f;
  int width = kAtlasWidth, height = 0;
  std::vector<Bitmap> glyphs;
  std::vector<Kern> kerning;
  std::vector<unsigned char> pixels;
};

// An empty file still counts as read; the size check in main turns it away.
bool ReadFile(const char* path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void BakeGlyphs(const stbtt_fontinfo& info, float scale, Atlas& atlas) {
  for (uint32_t cp : BakedCodepoints()) {
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Index 0 means the font lacks the character, which then gets no entry in the atlas.
    if (index == 0) continue;
    int advance, bearing;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    Bitmap b;
    b.codepoint = cp;
    b.glyphIndex = index;
    // Font units times scale give pixels at the bake size, so an advance of 24 pixels is stored as
    // 24 / 48 = 0.5.
    b.advance = static_cast<float>(advance) * scale / kBakeEm;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, index, kPadding, kOnEdge, kDistanceScale, &b.width, &b.height,
                                           &b.xoff, &b.yoff);
    // A glyph without an outline, such as the space, yields no bitmap. It is still added with zero
    // size, because its advance is needed to set text.
    if (sdf) {
      b.pixels.assign(sdf, sdf + static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
      stbtt_FreeSDF(sdf, nullptr);
    }
    atlas.glyphs.push_back(std::move(b));
  }
}

// Shelf packing: glyphs left to right, a new row when one is full.
void Pack(Atlas& atlas) {
  int x = 0, y = 0, rowHeight = 0;
  for (Bitmap& b : atlas.glyphs) {
    // A glyph may end exactly at the right edge: at x 1000, a width of 24 fits and 25 starts a new
    // row.
    if (x + b.width > atlas.width) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    b.x = x;
    b.y = y;
    x += b.width + 1;
    rowHeight = std::max(rowHeight, b.height);
  }
  // The height is known only after every glyph has its place, so the pixels are allocated and
  // copied in a second pass. The zero fill reads as far outside an outline, which keeps the
  // one-pixel gaps blank.
  atlas.height = y + rowHeight;
  atlas.pixels.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height), 0);
  for (const Bitmap& b : atlas.glyphs) {
    for (int row = 0; row < b.height; ++row) {
      // Row 3 of a glyph placed at x 50, y 20 starts at 23 * 1024 + 50 = 23602 in the atlas.
      std::copy_n(b.pixels.begin() + row * b.width, b.width, atlas.pixels.begin() + (b.y + row) * atlas.width + b.x);
    }
  }
}

// Tries every ordered pair, since the kerning of A before V is separate from V before A, and keeps
// only those that are not zero.
void Kerning(const stbtt_fontinfo& info, float scale, Atlas& atlas) {
  for (const Bitmap& left : atlas.glyphs) {
    for (const Bitmap& right : atlas.glyphs) {
      int k = stbtt_GetGlyphKernAdvance(&info, left.glyphIndex, right.glyphIndex);
      if (k != 0) atlas.kerning.push_back({left.codepoint, right.codepoint, static_cast<float>(k) * scale / kBakeEm});
    }
  }
}

// Floats in hexadecimal, so the game reads back exactly what was baked.
void WriteSource(const Atlas& atlas, std::FILE* out) {
  std::fprintf(out, "// Written by tools/bake_font_atlas at build time; not edited by hand.\n");
  std::fprintf(out, "#include \"platform/ui/font_atlas.h\"\n\nnamespace engine {\nnamespace {\n\n");
  std::fprintf(out, "const uint8_t kPixels[] = {\n");
  for (size_t i = 0; i < atlas.pixels.size(); ++i) {
    std::fprintf(out, "%u,%s", atlas.pixels[i], i % 32 == 31 ? "\n" : "");
  }
  std::fprintf(out, "};\n\nconst BakedGlyph kGlyphs[] = {\n");
  const float w = static_cast<float>(atlas.width), h = static_cast<float>(atlas.height);
  for (const Bitmap& b : atlas.glyphs) {
    // Glyphs without a bitmap get zeros for their atlas rectangle, offset and size, and keep only
    // the advance.
    bool drawn = b.width > 0 && b.height > 0;
    float u0 = drawn ? b.x / w : 0.0f, v0 = drawn ? b.y / h : 0.0f;
    float u1 = drawn ? (b.x + b.width) / w : 0.0f, v1 = drawn ? (b.y + b.height) / h : 0.0f;
    // Flips y to point up and gives the bottom edge: with yoff -40 and height 50 it is (40 - 50) /
    // 48, about 0.21 below the baseline.
    float ox = drawn ? b.xoff / kBakeEm : 0.0f, oy = drawn ? (-b.yoff - b.height) / kBakeEm : 0.0f;
    float sx = drawn ? b.width / kBakeEm : 0.0f, sy = drawn ? b.height / kBakeEm : 0.0f;
    std::fprintf(out, "{%uu, {%a, %a}, {%a, %a}, {%a, %a}, {%a, %a}, %a},\n", b.codepoint, u0, v0, u1, v1, ox, oy, sx,
                 sy, b.advance);
  }
  std::fprintf(out, "};\n\nconst BakedKerning kKerning[] = {\n");
  for (const Kern& k : atlas.kerning) std::fprintf(out, "{%uu, %uu, %a},\n", k.left, k.right, k.amount);
  // C++ allows no array of zero length, so a font without kerning gets one filler row; the count
  // written below stays 0.
  if (atlas.kerning.empty()) std::fprintf(out, "{0u, 0u, 0.0f},\n");
  std::fprintf(out, "};\n\n}  // namespace\n\n");
  std::fprintf(out,
               "const FontAtlas& LabelFontAtlas() {\n"
               "  static const FontAtlas atlas{%a, %a, %d, %d, kPixels, kGlyphs, %zu, kKerning, %zu, %a};\n"
               "  return atlas;\n}\n\n}  // namespace engine\n",
               atlas.ascent, atlas.descent, atlas.width, atlas.height, atlas.glyphs.size(), atlas.kerning.size(),
               kPadding / kBakeEm);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bake_font_atlas FONT.ttf OUT.cpp\n");
    return 2;
  }
  const char* fontPath = argv[1];
  // The font info keeps pointing into this buffer, so it must live until the last font call.
  std::vector<unsigned char> file;
  if (!ReadFile(fontPath, file)) {
    std::fprintf(stderr, "%s: cannot be read\n", fontPath);
    return 1;
  }
  stbtt_fontinfo info{};
  // The library is not told the buffer's length, so a file too short for the 12-byte font header
  // is refused before it is read.
  int offset = file.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(file.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, file.data(), offset)) {
    std::fprintf(stderr, "%s: not a TrueType font\n", fontPath);
    return 1;
  }
  Atlas atlas;
  float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeEm);
  int ascent, descent, lineGap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  atlas.ascent = static_cast<float>(ascent) * scale / kBakeEm;
  atlas.descent = static_cast<float>(descent) * scale / kBakeEm;
  BakeGlyphs(info, scale, atlas);
  if (atlas.glyphs.empty()) {
    std::fprintf(stderr, "%s: has none of the characters the game shows\n", fontPath);
    return 1;
  }
  Pack(atlas);
  Kerning(info, scale, atlas);

  std::string partial = std::string(argv[2]) + ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "w");
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", partial.c_str());
    return 1;
  }
  WriteSource(atlas, out);
  // Closing flushes what is still buffered, so a full disk may show up only here.
  bool written = std::fclose(out) == 0;
  // The rename is tried only after a clean close; on failure the partial file is removed and the
  // target is not replaced by a half-written one.
  if (!written || std::rename(partial.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    std::remove(partial.c_str());
    return 1;
  }
  return 0;
}
