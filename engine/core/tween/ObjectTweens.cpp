/*
 * Builds tweens that read and write one value of a transform through a getter and a setter. The
 * lambdas hold a handle to the owning object instead of a reference to the transform, and
 * dereference it without a test. They rely on the liveness check that ToOn attaches to the tween,
 * so a new tween here should be made through ToOn too.
 */
#include "engine/core/tween/ObjectTweens.h"

namespace engine::Tweens {

namespace {
// Transforms live inside their object, so the object's handle tells whether the transform is still there.
Handle<GameObject> Owner(Transform& t) {
  return Handle<GameObject>(&t.GetGameObject());
}
}  // namespace

std::shared_ptr<ValueTween<Vec3>> Scale(Transform& t, Vec3 end, float duration) {
  auto h = Owner(t);
  return ToOn(
      t.GetGameObject(), [h] { return h->GetTransform().LocalScale(); },
      [h](Vec3 v) { h->GetTransform().SetLocalScale(v); }, end, duration);
}

std::shared_ptr<ValueTween<Vec3>> Scale(Transform& t, float end, float duration) {
  return Scale(t, Vec3{end, end, end}, duration);
}

// The end is a world position: each write converts it through the parent's frame of that moment,
// so a parent that moves meanwhile does not shift the path.
std::shared_ptr<ValueTween<Vec3>> Move(Transform& t, Vec3 end, float duration) {
  auto h = Owner(t);
  return ToOn(
      t.GetGameObject(), [h] { return h->GetTransform().Position(); },
      [h](Vec3 v) { h->GetTransform().SetPosition(v); }, end, duration);
}

std::shared_ptr<ValueTween<Vec3>> LocalMove(Transform& t, Vec3 end, float duration) {
  auto h = Owner(t);
  return ToOn(
      t.GetGameObject(), [h] { return h->GetTransform().LocalPosition(); },
      [h](Vec3 v) { h->GetTransform().SetLocalPosition(v); }, end, duration);
}

std::shared_ptr<ValueTween<float>> LocalMoveZ(Transform& t, float end, float duration) {
  auto h = Owner(t);
  return ToOn(
      t.GetGameObject(), [h] { return h->GetTransform().LocalPosition().z; },
      [h](float z) {
        // x and y are read afresh at each write, so something else may change them while this
        // tween drives z.
        Vec3 p = h->GetTransform().LocalPosition();
        h->GetTransform().SetLocalPosition({p.x, p.y, z});
      },
      end, duration);
}

std::shared_ptr<ValueTween<Quat>> LocalRotate(Transform& t, Quat end, float duration) {
  auto h = Owner(t);
  return ToOn(
      t.GetGameObject(), [h] { return h->GetTransform().LocalRotation(); },
      [h](Quat q) { h->GetTransform().SetLocalRotation(q); }, end, duration);
}

std::shared_ptr<ValueTween<Quat>> LocalRotate(Transform& t, Vec3 endEuler, float duration) {
  // The angles become one quaternion, so whole turns are lost: 360 degrees about an axis ends at
  // the same orientation as 0.
  return LocalRotate(t, Quat::Euler(endEuler), duration);
}

}  // namespace engine::Tweens
