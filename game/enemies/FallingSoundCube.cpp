/*
 * Gives the scream a random pitch, then runs one volume tween whose completion destroys the
 * object.
 */
#include "game/enemies/FallingSoundCube.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/tween/ObjectTweens.h"

namespace game {

void FallingSoundCube::Init(bool boss) {
  engine::AudioSource* source = GetGameObject().GetComponent<engine::AudioSource>();
  if (!source) return;
  engine::Random& random = engine::Random::Global();
  // The ranges do not overlap: a boss at 0.65 at most sounds deeper than any other enemy, at 0.8
  // or more.
  source->SetPitch(boss ? random.Range(0.35f, 0.65f) : random.Range(0.8f, 1.2f));
  engine::Handle<engine::AudioSource> voice = source;
  engine::Handle<engine::GameObject> self = &GetGameObject();
  engine::Tweens::ToOn(
      *source, [voice] { return voice->Volume(); }, [voice](float v) { voice->SetVolume(v); }, 0.0f,
      kFadeTime)
      ->OnComplete([self] {
        if (engine::GameObject* object = self.Get()) engine::Destroy(object);
      });
}

}  // namespace game
