#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/feedback/SFX_Manager.h"

namespace game {

// Plays one-shot sound effects by clip id on one audio source, and hands clips of the same table to
// components that play them on sources of their own.
class AudioManager : public engine::Component {
 public:
  static AudioManager* instance;

  std::shared_ptr<const SFX_Manager> sfxManager;
  engine::Handle<engine::AudioSource> audioSource;

  void Awake() override;
  // A new play cuts off the clip still sounding: one source serves every call.
  void Play(int id);
  engine::AudioClipPtr GetAudio(int id) const;
};

}  // namespace game
