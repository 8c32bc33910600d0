#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {
namespace {

constexpr float kBakeEm = 48.0f;     // pixels per em in the atlas
constexpr int kPadding = 6;          // atlas pixels of distance around each glyph
constexpr int kOnEdge = 128;
constexpr float kDistanceScale = static_cast<float>(kOnEdge) / kPadding;
constexpr int kAtlasWidth = 1024;
constexpr uint32_t kReplacement = '?';

std::vector<uint32_t> BakedCodepoints() {
  std::vector<uint32_t> out;
  for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) out.push_back(c);
  for (uint32_t c : {0x2022u, 0x2026u, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2665u, 0x2713u}) out.push_back(c);
  return out;
}

// One glyph's distance bitmap before packing.
struct Bitmap {
  uint32_t codepoint;
  int width, height, xoff, yoff;
  unsigned char* pixels;  // freed with stbtt_FreeSDF
  float advance;
};

}  // namespace

struct Font::Face {
  stbtt_fontinfo info{};
  float scale = 0.0f;  // font units -> atlas pixels
};

Font::Font() : face_(std::make_unique<Face>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  int offset = stbtt_GetFontOffsetForIndex(font->file_.data(), 0);
  if (font->file_.size() < 12 || offset < 0 || !stbtt_InitFont(&font->face_->info, font->file_.data(), offset)) {
    error = path + ": not a TrueType font";
    return nullptr;
  }
  if (!font->Bake(error)) {
    error = path + ": " + error;
    return nullptr;
  }
  return font;
}

bool Font::Bake(std::string& error) {
  stbtt_fontinfo& info = face_->info;
  face_->scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeEm);
  int ascent, descent, lineGap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * face_->scale / kBakeEm;
  descent_ = static_cast<float>(descent) * face_->scale / kBakeEm;

  std::vector<Bitmap> bitmaps;
  for (uint32_t cp : BakedCodepoints()) {
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    if (index == 0) continue;
    int advance, bearing;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    Bitmap b{cp, 0, 0, 0, 0, nullptr, static_cast<float>(advance) * face_->scale / kBakeEm};
    b.pixels = stbtt_GetGlyphSDF(&info, face_->scale, index, kPadding, kOnEdge, kDistanceScale, &b.width, &b.height,
                                 &b.xoff, &b.yoff);
    bitmaps.push_back(b);
  }
  if (bitmaps.empty()) {
    error = "has none of the characters the game shows";
    return false;
  }

  // Shelf packing: glyphs left to right, a new row when one is full.
  struct Place { int x, y; };
  std::vector<Place> places;
  int x = 0, y = 0, rowHeight = 0;
  for (const Bitmap& b : bitmaps) {
    if (x + b.width > kAtlasWidth) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += b.width + 1;
    rowHeight = std::max(rowHeight, b.height);
  }
  atlasWidth_ = kAtlasWidth;
  atlasHeight_ = y + rowHeight;
  atlas_.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);

  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    Glyph g;
    g.advance = b.advance;
    if (b.pixels) {
      for (int row = 0; row < b.height; ++row) {
        std::copy_n(b.pixels + row * b.width, b.width,
                    atlas_.begin() + (places[i].y + row) * atlasWidth_ + places[i].x);
      }
      stbtt_FreeSDF(b.pixels, nullptr);
      glm::vec2 atlasSize(atlasWidth_, atlasHeight_);
      g.uvMin = glm::vec2(places[i].x, places[i].y) / atlasSize;
      g.uvMax = glm::vec2(places[i].x + b.width, places[i].y + b.height) / atlasSize;
      g.offset = glm::vec2(b.xoff, -b.yoff - b.height) / kBakeEm;
      g.size = glm::vec2(b.width, b.height) / kBakeEm;
    }
    glyphs_[b.codepoint] = g;
  }
  return true;
}

const Glyph* Font::Find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it == glyphs_.end()) it = glyphs_.find(kReplacement);
  return it == glyphs_.end() ? nullptr : &it->second;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  int k = stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(k) * face_->scale / kBakeEm;
}

void Font::Layout(std::string_view text, float size, TextLayout& out) const {
  out.quads.clear();
  out.ascent = ascent_ * size;
  out.descent = descent_ * size;
  float pen = 0.0f;
  uint32_t previous = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    const Glyph* g = Find(cp);
    if (!g) continue;
    if (previous) pen += Kerning(previous, cp) * size;
    if (g->size.x > 0.0f) {
      glm::vec2 min(pen + g->offset.x * size, g->offset.y * size);
      out.quads.push_back({min, min + g->size * size, g->uvMin, g->uvMax});
    }
    pen += g->advance * size;
    previous = cp;
  }
  out.width = pen;
}

std::vector<std::string> FontSearchPath() {
  std::vector<std::string> folders;
  if (const char* dir = std::getenv("BEEYARD_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
  folders.emplace_back(std::string(BEEYARD_ASSET_DIR) + "/fonts");
  folders.emplace_back("/usr/share/fonts/truetype/dejavu");
  folders.emplace_back("/usr/share/fonts/dejavu");
  folders.emplace_back("/usr/local/share/fonts");
  return folders;
}

std::string FindFontFile(const std::string& fileName) {
  for (const std::string& folder : FontSearchPath()) {
    std::filesystem::path candidate = std::filesystem::path(folder) / fileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

uint32_t NextCodepoint(std::string_view text, size_t& i) {
  constexpr uint32_t kBad = 0xFFFD;
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0) return kBad;
  uint32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kBad;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF));
  return overlong || (cp >= 0xD800 && cp < 0xE000) ? kBad : cp;
}

}  // namespace engine
