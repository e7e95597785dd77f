#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene: 3D sound is heard from this object's position and facing. The most recently
// enabled listener hears; without one the listener stands at the origin facing +Z. The static functions
// are the global listener volume and pause of the current engine's audio module.
class AudioListener : public Component {
 public:
  static void SetVolume(float volume);
  static float Volume();
  static void SetPause(bool paused);
  static bool Paused();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
