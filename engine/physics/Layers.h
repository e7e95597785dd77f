#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The project's 32 named layers and which pairs of them collide. Layers are a project setting, shared
// by every world; a collider is on its object's layer.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycast = 2;
  // Every layer but "Ignore Raycast": what queries test when no mask is given.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

  // The index of a named layer, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The layer's name, empty for an unnamed layer or an index out of range.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Names a layer (layers 0 to 7 keep their built-in names). Throws std::invalid_argument on a bad index,
  // a built-in layer or a name already used by another layer.
  static void SetLayerName(int layer, std::string name);

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool Collide(int a, int b) {
    return a >= 0 && a < kCount && b >= 0 && b < kCount && (matrix_[a] >> b & 1u);
  }
  static bool InMask(int layer, int mask) { return layer >= 0 && layer < kCount && (mask >> layer & 1); }
  // Back to the built-in names and a matrix in which every layer collides with every layer.
  static void Reset();

 private:
  static std::array<std::string, kCount> names_;
  static std::array<uint32_t, kCount> matrix_;
};

}  // namespace engine
