#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  float size = 48;  // em size in the canvas's reference units
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1;
  // Shrinks the size (down to minSize) until the text fits the box.
  bool bestFit = false;
  float minSize = 12;
};

struct PlacedGlyph {
  char32_t codepoint;
  Vec2 pen;  // the glyph's origin on the baseline, in the box's space
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> lineWidths;
  float size = 0;  // the size used (smaller than asked with best fit)
  Rect bounds;     // the laid-out block: line boxes from the first ascent to the last descent
};

// Breaks text into lines (explicit newlines, and word wrap within the box) and places the glyphs with
// kerning and the box's alignment. Needs only font metrics, so it works headless.
class TextLayout {
 public:
  // UTF-8 to code points; a broken sequence becomes U+FFFD.
  static std::u32string Decode(std::string_view utf8);
  // Width of one line of text, kerning included.
  static float MeasureWidth(const Font& font, std::u32string_view line, float size);
  static TextLayoutResult Layout(const Font& font, std::string_view text, const Rect& box,
                                 const TextSettings& settings);
};

}  // namespace engine::ui
