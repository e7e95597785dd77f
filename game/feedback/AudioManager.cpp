/*
 * Looks clips up by index in a shared table; at() throws on an id outside it.
 */
#include "game/feedback/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

AudioManager* AudioManager::instance = nullptr;

void AudioManager::Awake() {
  instance = this;
  // The static pointer would otherwise outlive this component when its scene unloads.
  GetGameObject().GetScene().ClearOnUnload(instance);
  audioSource = GetGameObject().GetComponent<engine::AudioSource>();
}

void AudioManager::Play(int id) {
  audioSource->SetClip(sfxManager->audios.at(static_cast<size_t>(id)));
  audioSource->Play();
}

engine::AudioClipPtr AudioManager::GetAudio(int id) const {
  return sfxManager->audios.at(static_cast<size_t>(id));
}

}  // namespace game
