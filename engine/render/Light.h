#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The sun: a directional light shining along its object's +Z, optionally casting soft shadows.
class Light : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  bool Shadows() const { return shadows_; }
  void SetShadows(bool on) { shadows_ = on; }
  // 0: shadows invisible, 1: shadowed surfaces get no direct light at all.
  float ShadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float s) { shadowStrength_ = s; }
  Vec3 Direction() const;

  // The light the scene is lit by: the first enabled one on an active object, or null.
  static Light* Sun();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_ = Color::FromHex(0xfff4e0);
  float intensity_ = 0.85f;
  bool shadows_ = true;
  float shadowStrength_ = 0.65f;
};

}  // namespace engine
