#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

// A model made of boxes in material slots, merged into one mesh with one sub-mesh per slot used: the
// chunky low-poly look of the game's figures.
class BoxModel {
 public:
  // A box of `size` at `position`, slightly rounded unless `rounded` is false.
  void Box(engine::Vec3 size, engine::Vec3 position, int slot,
           engine::Quat rotation = engine::Quat::Identity(), bool rounded = true);

  // The merged mesh and, in sub-mesh order, the materials of the slots used (indices into `materials`).
  std::pair<std::shared_ptr<const engine::Mesh>, std::vector<std::shared_ptr<engine::Material>>> Finish(
      const std::vector<std::shared_ptr<engine::Material>>& materials);

 private:
  std::vector<engine::Mesh::Part> pieces_;
};

}  // namespace game
