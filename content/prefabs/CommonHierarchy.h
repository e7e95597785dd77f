#pragma once

#include <filesystem>

#include "engine/core/Math.h"

namespace game {

// What every level scene shares, built by code: the managers, the objects that survive scene loads, the
// cameras and light, the 3D stage "Shop3DItems", and the canvas with its ten panels, buttons, texts,
// pictures, coin images and the fade image.
class CommonHierarchy {
 public:
  static constexpr int kCoinImages = 20;

  struct Setup {
    int level = 1;
    std::filesystem::path dataDirectory;  // for the analytics log and the install record
    engine::Vec3 cameraPosition{0, 7, -10};
    engine::Vec3 cameraRotation{22, 0, 0};
  };

  // Builds the hierarchy into the scene being made.
  static void Build(const Setup& setup);
};

}  // namespace game
