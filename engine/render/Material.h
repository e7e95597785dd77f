#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

// How a surface looks: a colour (its alpha below 1 makes the surface see-through), an optional texture
// multiplied in, and the texture's offset and tiling (a scrolling offset animates it). Materials are
// shared by reference: every renderer holding one changes with it.
class Material {
 public:
  explicit Material(Color color = Color::White(), std::string name = "");
  static std::shared_ptr<Material> Create(Color color, std::string name = "") {
    return std::make_shared<Material>(color, std::move(name));
  }
  // An independent copy: the per-renderer instance.
  std::shared_ptr<Material> Clone() const;

  const std::string& Name() const { return name_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool Transparent() const { return color_.a < 0.999f; }

  // The picture is read once when first drawn; give a new image rather than editing a shared one.
  const std::shared_ptr<const Image>& MainTexture() const { return texture_; }
  void SetMainTexture(std::shared_ptr<const Image> image) { texture_ = std::move(image); }
  Vec2 MainTextureOffset() const { return offset_; }
  void SetMainTextureOffset(Vec2 offset) { offset_ = offset; }
  Vec2 MainTextureScale() const { return scale_; }
  void SetMainTextureScale(Vec2 scale) { scale_ = scale; }

 private:
  std::string name_;
  Color color_;
  std::shared_ptr<const Image> texture_;
  Vec2 offset_;
  Vec2 scale_{1, 1};
};

}  // namespace engine
