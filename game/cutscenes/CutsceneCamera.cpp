/*
 * Switches one virtual camera between gameplay and cutscene shots through a handle that is read
 * again on use, so with no camera a call does nothing or yields a zero offset. The order is Find,
 * Save, then Frame, because Frame overwrites the target, offset, look-at offset and damping that
 * Save reads. Restore puts back the caller's target and offset along with the two stored settings.
 */
#include "game/cutscenes/CutsceneCamera.h"

#include "engine/core/tween/ObjectTweens.h"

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
  // The look-at offset and damping are taken on the first successful save alone, while target and
  // offset are read anew each time. A second Save made during a shot would otherwise store the
  // zeros set by Frame.
  if (!saved_) {
    lookAhead_ = camera->LookAtOffset();
    damping_ = camera->Damping();
    saved_ = true;
  }
}

void CutsceneCamera::Point(GameObject* target, Vec3 offset) {
  engine::VirtualCamera* camera = camera_.Get();
  if (!camera) return;
  engine::Transform* t = target ? &target->GetTransform() : nullptr;
  camera->SetFollow(t);
  camera->SetLookAt(t);
  camera->SetFollowOffset(offset);
}

void CutsceneCamera::Frame(GameObject* target, Vec3 offset) {
  Point(target, offset);
  if (engine::VirtualCamera* camera = camera_.Get()) {
    camera->SetLookAtOffset(Vec3::Zero());
    camera->SetDamping(0);
  }
}

void CutsceneCamera::TweenOffset(const engine::Object& owner, Vec3 to, float duration, int id, bool yoyo) {
  auto tween = engine::Tweens::ToOn(
      owner, [this] { return Offset(); }, [this](Vec3 v) { SetOffset(v); }, to, duration);
  tween->SetEase(engine::Ease::Linear)->SetId(id);
  if (yoyo) tween->SetLoops(engine::Tween::kEndless, engine::LoopType::Yoyo);
}

void CutsceneCamera::SetOffset(Vec3 offset) {
  if (engine::VirtualCamera* camera = camera_.Get()) camera->SetFollowOffset(offset);
}

Vec3 CutsceneCamera::Offset() const {
  engine::VirtualCamera* camera = camera_.Get();
  return camera ? camera->FollowOffset() : Vec3::Zero();
}

void CutsceneCamera::Restore(GameObject* target, Vec3 offset) {
  Point(target, offset);
  engine::VirtualCamera* camera = camera_.Get();
  // Without an earlier Save there are no stored settings, so the camera keeps its current ones.
  if (camera && saved_) {
    camera->SetLookAtOffset(lookAhead_);
    camera->SetDamping(damping_);
  }
}

}  // namespace game
