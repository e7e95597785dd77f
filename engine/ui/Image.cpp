/*
 * Turns a picture's settings into one draw command, or two when it has a shadow, which goes in
 * first. The rect is fitted to the sprite before either is built, so both share the same shape,
 * transform and fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::AppendDrawCommands(std::vector<DrawCommand>& out) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  Rect rect = rt->LocalRect();
  if (sprite_ && preserveAspect_) {
    float aspect = sprite_->AspectRatio();
    Rect fitted = rect;
    // A rect wider than the sprite loses width, any other loses height: 200 by 100 with a square
    // sprite becomes 100 by 100, moved in by 50. The floor on the height avoids a division by
    // zero.
    if (rect.width / std::max(rect.height, 1e-6f) > aspect) {
      fitted.width = rect.height * aspect;
    } else {
      fitted.height = rect.width / aspect;
    }
    fitted.x = rect.x + (rect.width - fitted.width) * 0.5f;
    fitted.y = rect.y + (rect.height - fitted.height) * 0.5f;
    rect = fitted;
  }
  DrawCommand base;
  base.toScreen = rt->LocalToScreen();
  base.rect = rect;
  // Half the shorter side is the most a corner can take: 40 on a 100 by 60 rect becomes 30.
  base.cornerRadius = std::min(cornerRadius_, std::min(rect.width, rect.height) * 0.5f);
  Color top = DrawColor();
  if (shadow_ && top.a > 0) {
    DrawCommand shadow = base;
    shadow.rect.x += shadow_->offset.x;
    shadow.rect.y += shadow_->offset.y;
    shadow.blur = shadow_->blur;
    shadow.cornerRadius = base.cornerRadius;
    // The shadow fades with the picture: its alpha 0.35 at picture alpha 0.5 gives 0.175.
    shadow.color = shadow.colorBottom = shadow_->color.WithAlpha(shadow_->color.a * top.a);
    shadow.fill = fill_;
    shadow.fillAmount = fillAmount_;
    out.push_back(std::move(shadow));
  }
  base.color = top;
  base.colorBottom = gradientBottom_ ? *gradientBottom_ * tint_ : top;
  base.outlineColor = outlineColor_ * tint_;
  base.outlineWidth = outlineWidth_;
  base.sprite = sprite_;
  base.fill = fill_;
  base.fillAmount = fillAmount_;
  out.push_back(std::move(base));
}

}  // namespace engine::ui
