#pragma once

#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Font;

enum class FillMethod { None, Horizontal, Vertical, Radial };

// A glyph quad of a text command: its box in the element's space and its atlas pixels.
struct GlyphQuad {
  Rect local;
  Rect atlas;
};

// One thing for the renderer to draw, in the element's local space; elements make these without GL.
struct DrawCommand {
  enum class Kind { Shape, Text };
  Kind kind = Kind::Shape;
  Affine2 toScreen;   // local space to screen pixels
  Rect rect;          // the shape's box (shapes), the element's box (text)
  Color color;        // colour at the top (or of the glyphs)
  Color colorBottom;  // colour at the bottom: a vertical gradient when it differs
  float cornerRadius = 0;
  float blur = 0;  // width of a soft edge (shadows); 0 gives an anti-aliased hard edge
  Color outlineColor;
  float outlineWidth = 0;  // shapes: a border inside the edge; text: an outline around the glyphs
  SpritePtr sprite;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  Font* font = nullptr;
  std::vector<GlyphQuad> glyphs;
  std::optional<Rect> clip;  // screen pixels
};

}  // namespace engine::ui
