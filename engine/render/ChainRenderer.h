#pragma once

#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a rope through a list of world points as a chain of links. Each link is a copy of a link
// template (an object with a MeshRenderer, normally kept inactive), taken in turn and turned a quarter
// about the rope from one link to the next. Links use the templates' shared materials, so setting a
// template material's colour recolours the whole chain.
class ChainRenderer : public Renderer {
 public:
  void SetLinkTemplates(const std::vector<GameObject*>& templates);
  int LinkTemplateCount() const { return static_cast<int>(templates_.size()); }
  // Null when `index` is out of range or the template is gone.
  GameObject* LinkTemplate(int index) const;
  // Distance between consecutive links along the rope.
  float LinkSpacing() const { return spacing_; }
  void SetLinkSpacing(float spacing);

  void SetPoints(std::span<const Vec3> worldPoints) {
    points_.assign(worldPoints.begin(), worldPoints.end());
  }
  const std::vector<Vec3>& Points() const { return points_; }
  void ReservePoints(size_t count) { points_.reserve(count); }

  void CollectDraws(DrawList& list) override;

 private:
  std::vector<Handle<GameObject>> templates_;
  std::vector<Vec3> points_;
  float spacing_ = 0.18f;
};

}  // namespace engine
