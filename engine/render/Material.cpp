/*
 * Builds materials and copies them, marking the copy's name; cloning a clone adds the suffix
 * again.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(Color color, std::string name) : name_(std::move(name)), color_(color) {}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name_ = name_ + " (Instance)";
  return copy;
}

}  // namespace engine
