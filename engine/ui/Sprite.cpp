/*
 * Checks a picture when it is made and, for a painted one, puts off creating the pixels until
 * GetImage is called. The pixel rect is known from the start, so the aspect ratio can be read
 * without painting, whereas Uv goes through GetImage and does paint.
 */
#include "engine/ui/Sprite.h"

#include <stdexcept>

namespace engine::ui {

// The image is passed on without a move because the rect argument reads it too, and the order of
// evaluation is not fixed. A null image gets a zero rect here, leaving the other constructor to
// refuse it.
Sprite::Sprite(std::string name, std::shared_ptr<const engine::Image> image)
    : Sprite(std::move(name), image,
             Rect{0, 0, image ? static_cast<float>(image->Width()) : 0,
                  image ? static_cast<float>(image->Height()) : 0}) {}

Sprite::Sprite(std::string name, std::shared_ptr<const engine::Image> image, Rect pixelRect)
    : name_(std::move(name)), image_(std::move(image)), pixelRect_(pixelRect) {
  // Comes before the bounds test, which dereferences the image.
  if (!image_ || image_->Empty()) throw std::invalid_argument("sprite '" + name_ + "': the image is empty");
  // The far edge may touch the image's: in a 64 wide image, x 32 with width 32 passes and width 33
  // throws.
  if (pixelRect_.x < 0 || pixelRect_.y < 0 || pixelRect_.width <= 0 || pixelRect_.height <= 0 ||
      pixelRect_.XMax() > image_->Width() || pixelRect_.YMax() > image_->Height())
    throw std::invalid_argument("sprite '" + name_ + "': the pixel rect lies outside the " +
                                std::to_string(image_->Width()) + "x" + std::to_string(image_->Height()) +
                                " image");
}

Sprite::Sprite(std::string name, int width, int height, Paint paint)
    : name_(std::move(name)),
      paint_(std::move(paint)),
      pixelRect_{0, 0, static_cast<float>(width), static_cast<float>(height)} {
  // Tests the member, since the parameter has already been moved from.
  if (width <= 0 || height <= 0 || !paint_)
    throw std::invalid_argument("sprite '" + name_ + "': nothing to paint");
}

const std::shared_ptr<const engine::Image>& Sprite::GetImage() const {
  if (paint_) {
    auto image = std::make_shared<engine::Image>(static_cast<int>(pixelRect_.width),
                                                 static_cast<int>(pixelRect_.height));
    // A moved-from function has no specified state, so it is cleared explicitly; the empty paint_
    // is what marks the picture as painted. The callback and its captures are released when this
    // block ends.
    Paint paint = std::move(paint_);
    paint_ = nullptr;
    paint(*image);
    image_ = std::move(image);
  }
  return image_;
}

Rect Sprite::Uv() const {
  const auto& image = GetImage();
  float w = static_cast<float>(image->Width()), h = static_cast<float>(image->Height());
  // A part 32 wide at x 64 of a 128 wide image gives u 0.5 and width 0.25.
  return {pixelRect_.x / w, pixelRect_.y / h, pixelRect_.width / w, pixelRect_.height / h};
}

}  // namespace engine::ui
