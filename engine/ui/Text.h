#pragma once

#include <optional>
#include <string>

#include "engine/core/Vector.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

// A text label in DejaVu Sans (regular or bold, or another font), laid out in its rect with alignment,
// word wrap and optional best fit, drawn with an optional outline and drop shadow. Not a raycast target
// unless asked, so labels never swallow touches meant for what lies under them.
class Text : public Graphic {
 public:
  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return settings_.size; }
  void SetFontSize(float size) { settings_.size = size; }
  TextAnchor Alignment() const { return settings_.anchor; }
  void SetAlignment(TextAnchor anchor) { settings_.anchor = anchor; }
  bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  void SetFont(Font* font) { font_ = font; }
  Font& GetFont() const;
  void SetWrap(bool wrap) { settings_.wrap = wrap; }
  void SetLineSpacing(float spacing) { settings_.lineSpacing = spacing; }
  void SetBestFit(bool on, float minSize = 12) {
    settings_.bestFit = on;
    settings_.minSize = minSize;
  }
  const TextSettings& Settings() const { return settings_; }
  // Outline width in reference units (kept within the glyph atlas's distance range).
  void SetOutline(Color color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
  }
  void SetShadow(Color color, Vec2 offset) { shadow_ = std::pair{color, offset}; }
  void ClearShadow() { shadow_.reset(); }

  // The layout in the rect's space, as drawn.
  TextLayoutResult Layout() const;
  void AppendDrawCommands(std::vector<DrawCommand>& out) override;

 private:
  std::string text_;
  TextSettings settings_;
  bool bold_ = false;
  Font* font_ = nullptr;  // a long-lived font (Font::Default's); null for DejaVu Sans
  Color outlineColor_ = Color::Clear();
  float outlineWidth_ = 0;
  std::optional<std::pair<Color, Vec2>> shadow_;
};

}  // namespace engine::ui
