/*
 * Loads a TrueType file, answers metric queries from it and packs glyph distance bitmaps into a
 * single atlas on demand. Metric methods scale font units by size / unitsPerEm and change nothing.
 * Glyph renders a codepoint once through RenderSdf, copies it to the current shelf, a row filled
 * from left to right, and serves later requests from its cache.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {

constexpr Log kLog("Font");

}  // namespace

struct Font::Impl {
  // The font info points into this buffer, so the bytes must stay in place for as long as info is
  // used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float unitsPerEm = 1;  // font units per em
  int ascent = 0, descent = 0, lineGap = 0;
  // An unmapped codepoint gives index 0, the font's missing-glyph shape, which is then measured
  // and drawn like any other.
  int GlyphIndex(char32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)); }
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()), path_(path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("font '" + path + "': cannot open the file (is fonts-dejavu-core installed?)");
  impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file has no header to read, so -1 sends it to the same error as a file of the wrong
  // type.
  int offset = impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset))
    throw std::runtime_error("font '" + path + "': not a TrueType font");
  // The scale for a one-pixel em is the inverse of the units per em. With 2048 units, an advance
  // of 1024 at size 48 comes to 24.
  impl_->unitsPerEm = 1 / stbtt_ScaleForMappingEmToPixels(&impl_->info, 1);
  stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
  atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
}

Font::~Font() = default;

std::string Font::DefaultPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Font& Font::Default(bool bold) {
  // The first call loads both files whichever weight is asked for, so it throws if either is
  // missing.
  static Font regular(DefaultPath(false));
  static Font boldFont(DefaultPath(true));
  return bold ? boldFont : regular;
}

float Font::Ascent(float size) const {
  return impl_->ascent / impl_->unitsPerEm * size;
}
float Font::Descent(float size) const {
  return impl_->descent / impl_->unitsPerEm * size;
}
float Font::LineHeight(float size) const {
  // Descent is negative, so subtracting it adds the depth below the baseline.
  return (impl_->ascent - impl_->descent + impl_->lineGap) / impl_->unitsPerEm * size;
}

float Font::Advance(char32_t codepoint, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, impl_->GlyphIndex(codepoint), &advance, &bearing);
  return advance / impl_->unitsPerEm * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  int k = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->GlyphIndex(left), impl_->GlyphIndex(right));
  return k / impl_->unitsPerEm * size;
}

const GlyphInfo& Font::Glyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  GlyphInfo glyph;
  glyph.advance = Advance(codepoint, kBakeSize);
  SdfBitmap sdf = RenderSdf(codepoint, kBakeSize, kSdfPadding);
  if (sdf.width > 0 && sdf.height > 0) {
    // With shelfX_ at 980, a 60-pixel glyph would need 1041 of 1024 columns, so a new shelf starts
    // below the tallest glyph of this one.
    if (shelfX_ + sdf.width + 1 > kAtlasSize) {
      shelfX_ = 1;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    if (shelfY_ + sdf.height + 1 <= kAtlasSize) {
      for (int y = 0; y < sdf.height; ++y)
        std::copy_n(&sdf.values[static_cast<size_t>(y) * sdf.width], sdf.width,
                    &atlas_[static_cast<size_t>(shelfY_ + y) * kAtlasSize + shelfX_]);
      glyph.visible = true;
      glyph.atlasRect = {static_cast<float>(shelfX_), static_cast<float>(shelfY_),
                         static_cast<float>(sdf.width), static_cast<float>(sdf.height)};
      glyph.left = static_cast<float>(sdf.xOffset);
      glyph.right = glyph.left + sdf.width;
      // The offset counts downwards and the glyph box upwards: an offset of -45 with height 60
      // gives top 45 and bottom -15.
      glyph.top = static_cast<float>(-sdf.yOffset);
      glyph.bottom = glyph.top - sdf.height;
      // The empty pixel between glyphs keeps filtered sampling from picking up a neighbour.
      shelfX_ += sdf.width + 1;
      shelfHeight_ = std::max(shelfHeight_, sdf.height);
      ++atlasVersion_;
    } else {
      kLog.Warning("font '%s': glyph atlas full, U+%04X not drawn", path_.c_str(),
                   static_cast<unsigned>(codepoint));
    }
  }
  // Invisible glyphs are cached too, so a space is not rendered again and a full atlas warns once
  // per codepoint. The reference survives later insertions, as unordered_map does not move its
  // elements.
  return glyphs_.emplace(codepoint, glyph).first->second;
}

SdfBitmap Font::RenderSdf(char32_t codepoint, float pixelSize, int padding) const {
  SdfBitmap out;
  // Values fall from 128 on the edge to 0 at the padding distance, which must be above 0. Padding
  // 10 gives 12.8 per pixel, so 5 pixels outside reads 64.
  out.pixelDistScale = 128.0f / static_cast<float>(padding);
  float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
  unsigned char* values =
      stbtt_GetGlyphSDF(&impl_->info, scale, impl_->GlyphIndex(codepoint), padding, 128, out.pixelDistScale,
                        &out.width, &out.height, &out.xOffset, &out.yOffset);
  // A glyph without an outline, such as a space, yields no bitmap; the zero size returned here
  // makes Glyph leave it invisible.
  if (!values) return SdfBitmap{};
  out.values.assign(values, values + static_cast<size_t>(out.width) * out.height);
  stbtt_FreeSDF(values, nullptr);
  return out;
}

}  // namespace engine::ui
