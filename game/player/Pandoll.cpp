/*
 * Scrolls the marker's texture until the first Shot, which hides the marker and frees the weight
 * with one push.
 */
#include "game/player/Pandoll.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/feedback/AudioManager.h"

namespace game {

void Pandoll::Awake() {
  if (GetTransform().ChildCount() > 0)
    rb = GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Rigidbody>();
  if (engine::GameObject* marker = lineQuad.Get())
    if (auto* renderer = marker->GetComponent<engine::Renderer>()) material = renderer->GetMaterial();
}

void Pandoll::Update() {
  if (!_animate || !material) return;
  // With the default offset (0, 1), a 0.02 s frame lowers the texture's y offset by 0.02.
  material->SetMainTextureOffset(material->MainTextureOffset() - offset * engine::Time::DeltaTime());
}

void Pandoll::Shot() {
  // Later hits on the key are ignored, so sound and push happen once.
  if (!isActive) return;
  isActive = false;
  if (AudioManager* audio = AudioManager::instance) audio->Play(kReleaseClip);
  _animate = false;
  if (engine::GameObject* marker = lineQuad.Get()) marker->SetActive(false);
  if (engine::Rigidbody* body = rb.Get()) {
    // Must come before the push, because a kinematic body does not respond to forces.
    body->SetKinematic(false);
    body->AddForce(body->GetTransform().Forward() * ForcePower, engine::ForceMode::Impulse);
  }
}

}  // namespace game
