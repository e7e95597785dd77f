#include "engine/ui/Sprite.h"

#include <stdexcept>

namespace engine::ui {

Sprite::Sprite(std::string name, std::shared_ptr<const engine::Image> image)
    : Sprite(std::move(name), image,
             Rect{0, 0, image ? static_cast<float>(image->Width()) : 0,
                  image ? static_cast<float>(image->Height()) : 0}) {}

Sprite::Sprite(std::string name, std::shared_ptr<const engine::Image> image, Rect pixelRect)
    : name_(std::move(name)), image_(std::move(image)), pixelRect_(pixelRect) {
  if (!image_ || image_->Empty()) throw std::invalid_argument("sprite '" + name_ + "': the image is empty");
  if (pixelRect_.x < 0 || pixelRect_.y < 0 || pixelRect_.width <= 0 || pixelRect_.height <= 0 ||
      pixelRect_.XMax() > image_->Width() || pixelRect_.YMax() > image_->Height())
    throw std::invalid_argument("sprite '" + name_ + "': the pixel rect lies outside the " +
                                std::to_string(image_->Width()) + "x" + std::to_string(image_->Height()) +
                                " image");
}

Rect Sprite::Uv() const {
  float w = static_cast<float>(image_->Width()), h = static_cast<float>(image_->Height());
  return {pixelRect_.x / w, pixelRect_.y / h, pixelRect_.width / w, pixelRect_.height / h};
}

}  // namespace engine::ui
