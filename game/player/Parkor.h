#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace game {

// A sound zone: the player walking in plays one of the two parkour clips, picked on the first frame.
class Parkor : public engine::Component {
 public:
  static constexpr int kFirstClip = 40;
  static constexpr int kClipChoices = 2;

  engine::Handle<engine::AudioSource> audioSource;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
