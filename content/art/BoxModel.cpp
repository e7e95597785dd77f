/*
 * Collects boxes as placed pieces and merges them into one mesh, renumbering the material slots
 * without gaps. Finish rewrites the stored slots in place, so it belongs once, after the last Box.
 */
#include "content/art/BoxModel.h"

#include <algorithm>

namespace game {

using engine::Mat4;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;

void BoxModel::Box(Vec3 size, Vec3 position, int slot, Quat rotation, bool rounded) {
  const float radius = std::min({size.x, size.y, size.z}) * 0.2f;
  auto mesh = rounded ? Mesh::RoundedBox(size, radius, 2) : Mesh::Box(size);
  pieces_.push_back({mesh, Mat4::TRS(position, rotation, Vec3::One()), slot});
}

std::pair<std::shared_ptr<const Mesh>, std::vector<std::shared_ptr<engine::Material>>> BoxModel::Finish(
    const std::vector<std::shared_ptr<engine::Material>>& materials) {
  // Pieces in slots 5, 2 and 5 give used = {2, 5}: slot 2 becomes sub-mesh 0 and slot 5 becomes 1,
  // matching the order of `list`.
  std::vector<int> used;
  for (const Mesh::Part& p : pieces_)
    if (std::find(used.begin(), used.end(), p.subMesh) == used.end()) used.push_back(p.subMesh);
  std::sort(used.begin(), used.end());
  std::vector<std::shared_ptr<engine::Material>> list;
  for (int slot : used) list.push_back(materials[static_cast<size_t>(slot)]);
  for (Mesh::Part& p : pieces_)
    p.subMesh = static_cast<int>(std::find(used.begin(), used.end(), p.subMesh) - used.begin());
  return {Mesh::Merge(pieces_), std::move(list)};
}

}  // namespace game
