#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a rope as a tube through a list of world points (the rope simulation's particle positions), in
// the colour of its first material.
class RopeRenderer : public Renderer {
 public:
  RopeRenderer() = default;
  explicit RopeRenderer(std::shared_ptr<Material> material, float radius = 0.07f) : radius_(radius) {
    SetSharedMaterial(std::move(material));
  }

  void SetPoints(std::span<const Vec3> worldPoints);
  const std::vector<Vec3>& Points() const { return points_; }
  void ReservePoints(size_t count) { points_.reserve(count); }
  float Radius() const { return radius_; }
  void SetRadius(float r);
  int Sides() const { return sides_; }
  void SetSides(int sides);

  void CollectDraws(DrawList& list) override;
  // The tube as last built for drawing (empty with fewer than two distinct points).
  const Mesh& TubeMesh();

 private:
  void Rebuild();

  std::vector<Vec3> points_;
  float radius_ = 0.07f;
  int sides_ = 6;
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  bool dirty_ = true;
};

}  // namespace engine
