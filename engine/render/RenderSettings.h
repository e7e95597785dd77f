#pragma once

#include "engine/core/Math.h"

namespace engine {

// The look of the world around the objects: sky gradient, hemisphere ambient light, fog and the reach
// of shadows. One set for the run; a scene sets what it wants when it loads.
struct RenderSettings {
  Color skyTop = Color::FromHex(0x4aa8ff);
  Color skyHorizon = Color::FromHex(0xcdeeff);
  Color skyBottom = Color::FromHex(0xe4f1f6);
  Color ambientSky = Color::FromHex(0xb8dcff);
  Color ambientGround = Color::FromHex(0xd8c6a8);
  float ambientIntensity = 0.5f;
  bool fog = true;
  Color fogColor = Color::FromHex(0xcdeeff);
  float fogStart = 35;
  float fogEnd = 160;
  float shadowDistance = 45;  // shadows cover the view up to this far from the camera

  static RenderSettings& Current();
};

}  // namespace engine
