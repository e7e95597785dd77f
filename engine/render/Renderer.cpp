/*
 * Keeps one global list of the enabled renderers and, for each renderer, material slots that turn
 * into private copies on demand. Enabling appends to the list and disabling erases from it, so
 * code walking Visible() must not enable or disable renderers on the way. Each slot has a flag at
 * the same index in owned_; the setters change both together, and Instance relies on that match.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Renderer*> g_visible;
size_t g_renderers = 0;
}  // namespace

// Doubling keeps regrowth rare: with room for 4, the fifth renderer reserves 10.
Renderer::Renderer() {
  // Room in the visible list for every renderer there is, so that one enabled in play grows nothing.
  if (g_visible.capacity() < ++g_renderers) g_visible.reserve(2 * g_renderers);
}

Renderer::~Renderer() {
  --g_renderers;
}

const std::vector<Renderer*>& Renderer::Visible() {
  return g_visible;
}

void Renderer::OnEnable() {
  g_visible.push_back(this);
}

void Renderer::OnDisable() {
  std::erase(g_visible, this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    owned_[0] = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

// The index must be within the list. A null slot becomes a new default Material.
std::shared_ptr<Material> Renderer::Instance(size_t index) {
  if (!owned_[index]) {
    materials_[index] = materials_[index] ? materials_[index]->Clone() : std::make_shared<Material>();
    owned_[index] = true;
  }
  return materials_[index];
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (materials_.empty()) SetSharedMaterial(nullptr);
  return Instance(0);
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
  const std::span<const std::shared_ptr<Material>> instances = InstancedMaterials();
  return {instances.begin(), instances.end()};
}

std::span<const std::shared_ptr<Material>> Renderer::InstancedMaterials() {
  for (size_t i = 0; i < materials_.size(); ++i) Instance(i);
  return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  // Ownership follows the pointer, not the position: owning A in {A, B} and assigning {B, A} gives
  // flags {false, true}. It must be worked out before materials_ is overwritten.
  std::vector<bool> owned(materials.size(), false);
  for (size_t i = 0; i < materials.size(); ++i)
    for (size_t j = 0; j < materials_.size(); ++j)
      if (owned_[j] && materials_[j] && materials_[j] == materials[i]) owned[i] = true;
  materials_ = std::move(materials);
  owned_ = std::move(owned);
}

}  // namespace engine
