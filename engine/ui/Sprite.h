#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// A picture for UI images: a CPU image (shared, never changed once made) and the part of it to show, in
// pixels with row 0 at the top. The renderer uploads the image once per run.
class Sprite {
 public:
  using Paint = std::function<void(engine::Image&)>;

  Sprite(std::string name, std::shared_ptr<const engine::Image> image);
  Sprite(std::string name, std::shared_ptr<const engine::Image> image, Rect pixelRect);
  // A whole `width` × `height` picture that `paint` draws when its pixels are first asked for, so that a
  // run which never draws it (a headless one) never spends the time. Main thread only, as all UI.
  Sprite(std::string name, int width, int height, Paint paint);

  const std::string& Name() const { return name_; }
  // Paints a lazily drawn picture on the first call.
  const std::shared_ptr<const engine::Image>& GetImage() const;
  Rect PixelRect() const { return pixelRect_; }
  float AspectRatio() const { return pixelRect_.height > 0 ? pixelRect_.width / pixelRect_.height : 1; }
  // The pixel rect as texture coordinates (u right, v down).
  Rect Uv() const;

 private:
  std::string name_;
  mutable std::shared_ptr<const engine::Image> image_;
  mutable Paint paint_;  // until painted
  Rect pixelRect_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine::ui
