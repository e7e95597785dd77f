#pragma once

#include <optional>

#include "engine/core/Vector.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// A UI picture: a sprite or a plain colour, tinted by its colour, optionally a rounded rectangle with a
// border, a vertical gradient and a soft drop shadow, and a fill amount for bars and timers.
class Image : public Graphic {
 public:
  struct Shadow {
    Color color{0, 0, 0, 0.35f};
    Vec2 offset{0, -12};  // reference units
    float blur = 16;
  };

  const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius; }
  // The colour at the bottom edge; the colour is then the one at the top.
  void SetGradient(Color bottom) { gradientBottom_ = bottom; }
  void ClearGradient() { gradientBottom_.reset(); }
  void SetOutline(Color color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
  }
  const std::optional<Shadow>& GetShadow() const { return shadow_; }
  void SetShadow(std::optional<Shadow> shadow) { shadow_ = shadow; }

  FillMethod Fill() const { return fill_; }
  void SetFill(FillMethod method) { fill_ = method; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Keeps the sprite's aspect ratio inside the rect.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  void AppendDrawCommands(std::vector<DrawCommand>& out) override;

 private:
  SpritePtr sprite_;
  float cornerRadius_ = 0;
  std::optional<Color> gradientBottom_;
  Color outlineColor_ = Color::Clear();
  float outlineWidth_ = 0;
  std::optional<Shadow> shadow_;
  FillMethod fill_ = FillMethod::None;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace engine::ui
