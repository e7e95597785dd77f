/*
 * Keeps one table of layer names and one collision matrix for the whole process, with a 32-bit row
 * per layer. Pair changes write both rows, so Collide, which reads only its first argument's row,
 * answers alike in either order. Changing a name or a pair throws on a bad index, while lookups by
 * name or index return -1 or an empty string.
 */
#include "engine/physics/Layers.h"

#include <stdexcept>

namespace engine {

namespace {
// Indices 3 and 7 have no name in the table below, yet they are as locked against renaming as the
// named ones.
constexpr int kBuiltIn = 8;

std::array<std::string, Layers::kCount> BuiltInNames() {
  std::array<std::string, Layers::kCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<uint32_t, Layers::kCount> FullMatrix() {
  std::array<uint32_t, Layers::kCount> m;
  m.fill(0xFFFFFFFFu);
  return m;
}

void CheckIndex(int layer, const char* what) {
  if (layer < 0 || layer >= Layers::kCount)
    throw std::invalid_argument(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0.." +
                                std::to_string(Layers::kCount - 1));
}
}  // namespace

std::array<std::string, Layers::kCount> Layers::names_ = BuiltInNames();
std::array<uint32_t, Layers::kCount> Layers::matrix_ = FullMatrix();

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers store empty strings, so without this test an empty name would match layer 3.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  return layer >= 0 && layer < kCount ? names_[layer] : "";
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // "Default" and "Water" give 1 << 0 | 1 << 4, which is 17.
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
  return mask;
}

void Layers::SetLayerName(int layer, std::string name) {
  CheckIndex(layer, "SetLayerName");
  if (layer < kBuiltIn)
    throw std::invalid_argument("SetLayerName: layer " + std::to_string(layer) + " is built in");
  // An empty name finds no other layer, so it passes and clears the layer's name.
  if (int other = NameToLayer(name); other >= 0 && other != layer)
    throw std::invalid_argument("SetLayerName: \"" + name + "\" already names layer " +
                                std::to_string(other));
  names_[layer] = std::move(name);
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
  CheckIndex(a, "IgnoreLayerCollision");
  CheckIndex(b, "IgnoreLayerCollision");
  if (ignore) {
    // Ignoring 8 and 9 clears bit 9 of row 8 and bit 8 of row 9.
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  } else {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  }
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
  CheckIndex(a, "GetIgnoreLayerCollision");
  CheckIndex(b, "GetIgnoreLayerCollision");
  return !Collide(a, b);
}

void Layers::Reset() {
  names_ = BuiltInNames();
  matrix_ = FullMatrix();
}

}  // namespace engine
