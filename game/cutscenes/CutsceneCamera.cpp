#include "game/cutscenes/CutsceneCamera.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

void CutsceneCamera::Find() {
  GameObject* object = GameObject::Find(kObjectName);
  camera_ = object ? object->GetComponent<engine::VirtualCamera>() : nullptr;
}

void CutsceneCamera::Save(engine::Handle<GameObject>& target, Vec3& offset) {
  engine::VirtualCamera* camera = camera_.Get();
  if (!camera) return;
  engine::Transform* follow = camera->Follow();
  target = follow ? &follow->GetGameObject() : nullptr;
  offset = camera->FollowOffset();
  if (!saved_) {
    lookAhead_ = camera->LookAtOffset();
    damping_ = camera->Damping();
    saved_ = true;
  }
}

void CutsceneCamera::Frame(GameObject* target, Vec3 offset) {
  engine::VirtualCamera* camera = camera_.Get();
  if (!camera) return;
  engine::Transform* t = target ? &target->GetTransform() : nullptr;
  camera->SetFollow(t);
  camera->SetLookAt(t);
  camera->SetFollowOffset(offset);
  camera->SetLookAtOffset(Vec3::Zero());
  camera->SetDamping(0);
}

void CutsceneCamera::SetOffset(Vec3 offset) {
  if (engine::VirtualCamera* camera = camera_.Get()) camera->SetFollowOffset(offset);
}

Vec3 CutsceneCamera::Offset() const {
  engine::VirtualCamera* camera = camera_.Get();
  return camera ? camera->FollowOffset() : Vec3::Zero();
}

void CutsceneCamera::Restore(GameObject* target, Vec3 offset) {
  engine::VirtualCamera* camera = camera_.Get();
  if (!camera) return;
  engine::Transform* t = target ? &target->GetTransform() : nullptr;
  camera->SetFollow(t);
  camera->SetLookAt(t);
  camera->SetFollowOffset(offset);
  if (saved_) {
    camera->SetLookAtOffset(lookAhead_);
    camera->SetDamping(damping_);
  }
}

}  // namespace game
