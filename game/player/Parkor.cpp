/*
 * Picks the zone's clip at start and replays that same clip each time the player enters; without
 * an audio source it stays silent.
 */
#include "game/player/Parkor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/feedback/AudioManager.h"

namespace game {

void Parkor::Awake() {
  audioSource = GetGameObject().GetComponent<engine::AudioSource>();
}

void Parkor::Start() {
  engine::AudioSource* source = audioSource.Get();
  const AudioManager* audio = AudioManager::instance;
  if (!source || !audio) return;
  // Gives clip 40 or 41.
  source->SetClip(audio->GetAudio(kFirstClip + engine::Random::Global().Range(0, kClipChoices)));
  source->Prepare();  // its voice now, not when the player runs through
}

void Parkor::OnTriggerEnter(engine::Collider& other) {
  // Enemies and loose objects crossing the zone make no sound.
  if (!other.GetGameObject().CompareTag("Player")) return;
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
}

}  // namespace game
