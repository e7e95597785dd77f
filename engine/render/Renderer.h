#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

// Base of everything that draws an object: its list of materials and whether it casts shadows. It draws
// only while enabled on an active object.
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
  // The first material as shared with other renderers (null when there is none).
  std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own instance of its first material, copied from the shared one on the first call;
  // changing it changes only this renderer.
  std::shared_ptr<Material> GetMaterial();
  // Own instances of every material, copied where not yet done.
  std::vector<std::shared_ptr<Material>> GetMaterials();
  // The same instances as a view of the renderer's own list: no copy of the list, and no copies of
  // materials already instanced.
  std::span<const std::shared_ptr<Material>> InstancedMaterials();
  // Assigns the list; entries that are already this renderer's instances stay its own.
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

  bool CastShadows() const { return castShadows_; }
  void SetCastShadows(bool on) { castShadows_ = on; }

  // Every renderer that is enabled on an active object, in the order they became so.
  static const std::vector<Renderer*>& Visible();
  // Adds this renderer's draws for the current frame.
  virtual void CollectDraws(DrawList& list) = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> Instance(size_t index);

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;  // materials_[i] is this renderer's own instance
  bool castShadows_ = true;
};

}  // namespace engine
