/*
 * Lays out a string and turns its glyphs into quads in local space, sent as a shadow command, if
 * one is set, and then the text. Glyph metrics are multiplied by a scale from baked to laid-out
 * size, while the outline width is divided by it to get back to atlas pixels.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Text::Text() {
  // Overrides the Graphic default, so that a label does not swallow presses meant for the element
  // beneath it.
  raycastTarget_ = false;
}

Font& Text::GetFont() const {
  return font_ ? *font_ : Font::Default(bold_);
}

TextLayoutResult Text::Layout() const {
  // Without a RectTransform the layout gets an empty rect.
  RectTransform* rt = GetRectTransform();
  return TextLayout::Layout(GetFont(), text_, rt ? rt->LocalRect() : Rect{}, settings_);
}

void Text::AppendDrawCommands(std::vector<DrawCommand>& out) {
  RectTransform* rt = GetRectTransform();
  if (!rt || text_.empty()) return;
  Font& font = GetFont();
  TextLayoutResult layout = Layout();
  float scale = layout.size / Font::kBakeSize;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Text;
  cmd.toScreen = rt->LocalToScreen();
  cmd.rect = rt->LocalRect();
  // The command keeps the font's address, so the font has to outlive it.
  cmd.font = &font;
  for (const PlacedGlyph& placed : layout.glyphs) {
    const GlyphInfo& g = font.Glyph(placed.codepoint);
    // Skipping leaves no gap error, as the pen positions already come from the layout. Text with
    // no visible glyph appends nothing.
    if (!g.visible) continue;
    Rect local{placed.pen.x + g.left * scale, placed.pen.y + g.bottom * scale, (g.right - g.left) * scale,
               (g.top - g.bottom) * scale};
    cmd.glyphs.push_back({local, g.atlasRect});
  }
  if (cmd.glyphs.empty()) return;
  // Outline width in atlas pixels, inside the distance range the atlas holds.
  float outlineAtlas = std::min(outlineWidth_ / scale, Font::kSdfPadding - 1.5f);
  if (shadow_) {
    DrawCommand shadow = cmd;
    for (GlyphQuad& q : shadow.glyphs) {
      q.local.x += shadow_->second.x;
      q.local.y += shadow_->second.y;
    }
    Color c = shadow_->first;
    shadow.color = shadow.colorBottom = c.WithAlpha(c.a * DrawColor().a);
    // The outline takes the shadow's colour, so letter and border cast one even shadow.
    shadow.outlineColor = shadow.color;
    shadow.outlineWidth = outlineAtlas;
    out.push_back(std::move(shadow));
  }
  cmd.color = cmd.colorBottom = DrawColor();
  // Only the alpha follows the draw colour: a fading text takes its outline along, but a tint
  // leaves the outline's hue alone.
  cmd.outlineColor = outlineColor_.WithAlpha(outlineColor_.a * DrawColor().a);
  cmd.outlineWidth = outlineAtlas;
  out.push_back(std::move(cmd));
}

}  // namespace engine::ui
