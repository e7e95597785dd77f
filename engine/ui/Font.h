#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine::ui {

// A glyph of a font's atlas. Sizes are in atlas pixels (the bake size); scale them by size / kBakeSize.
struct GlyphInfo {
  bool visible = false;  // false for spaces and for glyphs the atlas had no room for
  Rect atlasRect;        // in atlas pixels, row 0 at the top
  // The bitmap's box relative to the pen on the baseline, y up.
  float left = 0, bottom = 0, right = 0, top = 0;
  float advance = 0;
};

// A signed-distance bitmap of one glyph (inside > onEdge), row 0 at the top; offsets from the pen on
// the baseline, y down, as stb_truetype gives them.
struct SdfBitmap {
  int width = 0, height = 0;
  int xOffset = 0, yOffset = 0;
  float onEdge = 128, pixelDistScale = 1;
  std::vector<uint8_t> values;
};

// A TrueType font read through stb_truetype: metrics for text layout (no GL needed), and a
// signed-distance glyph atlas filled on demand for drawing at any size with crisp edges and outlines.
class Font {
 public:
  static constexpr float kBakeSize = 48;  // em size of the atlas glyphs, in pixels
  static constexpr int kSdfPadding = 10;  // atlas pixels of distance kept around each glyph
  static constexpr int kAtlasSize = 1024;

  // Throws std::runtime_error naming the file when it cannot be read or is not a font.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // DejaVu Sans (or Sans Bold), loaded once.
  static Font& Default(bool bold);
  static std::string DefaultPath(bool bold);

  const std::string& Path() const { return path_; }
  // Metrics for an em size of `size` units.
  float Ascent(float size) const;
  float Descent(float size) const;  // negative: below the baseline
  float LineHeight(float size) const;
  float Advance(char32_t codepoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;

  // The atlas glyph, rendered into the atlas the first time it is asked for.
  const GlyphInfo& Glyph(char32_t codepoint);
  // Single-channel distance values, kAtlasSize × kAtlasSize; the version changes with every new glyph.
  const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }
  uint64_t AtlasVersion() const { return atlasVersion_; }
  // Distance in atlas pixels per step of an atlas value (for the shader).
  static constexpr float kDistanceStep = 128.0f / kSdfPadding;

  // A distance bitmap of the glyph at an em size of `pixelSize` pixels, for drawing into images.
  SdfBitmap RenderSdf(char32_t codepoint, float pixelSize, int padding) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  std::vector<uint8_t> atlas_;
  uint64_t atlasVersion_ = 0;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace engine::ui
