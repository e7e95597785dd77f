#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// A picture for UI images: a CPU image (shared, never changed once made) and the part of it to show, in
// pixels with row 0 at the top. The renderer uploads the image once per run.
class Sprite {
 public:
  Sprite(std::string name, std::shared_ptr<const engine::Image> image);
  Sprite(std::string name, std::shared_ptr<const engine::Image> image, Rect pixelRect);

  const std::string& Name() const { return name_; }
  const std::shared_ptr<const engine::Image>& GetImage() const { return image_; }
  Rect PixelRect() const { return pixelRect_; }
  float AspectRatio() const { return pixelRect_.height > 0 ? pixelRect_.width / pixelRect_.height : 1; }
  // The pixel rect as texture coordinates (u right, v down).
  Rect Uv() const;

 private:
  std::string name_;
  std::shared_ptr<const engine::Image> image_;
  Rect pixelRect_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine::ui
