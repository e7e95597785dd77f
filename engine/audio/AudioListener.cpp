/*
 * Passes the static volume and pause calls to the current engine's AudioSystem, and adds this
 * component to its listener list on enabling and takes it off on disabling.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetVolume(float volume) {
  AudioSystem::Get().SetListenerVolume(volume);
}
float AudioListener::Volume() {
  return AudioSystem::Get().ListenerVolume();
}
void AudioListener::SetPause(bool paused) {
  AudioSystem::Get().SetListenerPaused(paused);
}
bool AudioListener::Paused() {
  return AudioSystem::Get().ListenerPaused();
}

void AudioListener::OnEnable() {
  AudioSystem::Get().RegisterListener(*this);
}
void AudioListener::OnDisable() {
  AudioSystem::Get().UnregisterListener(*this);
}

}  // namespace engine
