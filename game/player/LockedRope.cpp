/*
 * Hangs a rope binding on an enemy part and takes it away again. Bind gets a copy, places it and
 * calls Init, which aims the attachments, sets up the optional weight and starts the timed
 * routines. PresenceCheck then watches the part and calls Release once it is gone. Because a
 * pooled copy is used again, Release has to undo what Init changed, using the state Awake saved.
 */
#include "game/player/LockedRope.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "game/enemies/APRController.h"
#include "game/enemies/Enemy.h"
#include "game/player/BindingPool.h"

namespace game {

void LockedRope::Awake() {
  if (const engine::GameObject* weight = jointObject.Get()) {
    weightPosition_ = weight->GetTransform().LocalPosition();
    weightRotation_ = weight->GetTransform().LocalRotation();
  }
  // Read from the shared material, since Init tweens the colour of the renderer's own one.
  if (const engine::Renderer* renderer = RopeRenderer.Get())
    if (const std::shared_ptr<engine::Material> material = renderer->SharedMaterial())
      color_ = material->GetColor();
}

void LockedRope::Init(engine::Color color, bool joint, engine::GameObject* target) {
  // The copy's attachments never change: a reused binding keeps the list it made.
  if (t.empty())
    for (engine::ParticleAttachment* attachment : GetGameObject().GetComponents<engine::ParticleAttachment>())
      t.emplace_back(attachment);
  // Set before PresenceCheck starts, because an empty target makes that routine release the
  // binding.
  _target = target;
  for (size_t k = 0; k < t.size() && k < kHeldAttachments; ++k)
    if (engine::ParticleAttachment* attachment = t[k].Get())
      attachment->SetTarget(target ? &target->GetTransform() : nullptr);

  if (engine::Renderer* renderer = RopeRenderer.Get())
    if (renderer->GetMaterial()) engine::Tweens::MaterialColor(*renderer, 0, color, kColorTime);

  if (joint) {
    if (engine::GameObject* weight = jointObject.Get()) {
      // The weight hangs straight under the bound part, a rope's drop below it, wherever the binding was
      // laid out: held by a fixed joint, a weight far off the part would be a lever that spins the body.
      if (target) {
        // A weight at local y −1.2 gives a drop of 1.2, so it ends up 1.2 below the part.
        const float drop = -weight->GetTransform().LocalPosition().y;
        weight->GetTransform().SetPosition(target->GetTransform().Position() - engine::Vec3(0, drop, 0));
      }
      weight->SetActive(true);
    }
    enemy = GetGameObject().GetComponentInParent<Enemy>();
    apr = GetGameObject().GetComponentInParent<APRController>();
    // Each further weight on the same enemy is heavier: with jointForce 10 this one weighs 10 and
    // the next 12.5.
    if (Enemy* bound = enemy.Get()) {
      if (engine::Rigidbody* body = JointRB.Get()) body->SetMass(bound->jointForce);
      bound->jointForce += kWeightGrowth;
    }
    if (engine::FixedJoint* fixed = fixedJoint.Get())
      fixed->SetConnectedBody(target ? target->GetComponentInParent<engine::Rigidbody>() : nullptr);
    StartRoutine(Relief());
  }
  StartRoutine(PresenceCheck());
}

LockedRope* LockedRope::Bind(const engine::Prefab& binding, int kind, engine::GameObject* part, float height,
                             engine::Color color, bool joint) {
  if (!binding || !part) return nullptr;
  engine::Transform& at = part->GetTransform();
  // The pool is optional: without one, or with no free copy of this kind, a new copy is built.
  BindingPool* pool = BindingPool::instance;
  engine::GameObject* copy = pool ? pool->Take(kind) : nullptr;
  if (!copy) copy = engine::Instantiate(binding);
  copy->GetTransform().SetPositionAndRotation(at.Position() + engine::Vec3(0, height, kBack),
                                              engine::Quat::Identity());
  // The world pose is kept, so the offset just set is not reinterpreted in the parent's space.
  copy->GetTransform().SetParent(at.Parent(), true);
  copy->SetActive(true);
  if (copy->GetTransform().ChildCount() == 0) return nullptr;
  auto* rope = copy->GetTransform().GetChild(0)->GetGameObject().GetComponent<LockedRope>();
  if (rope) {
    // Set before Init, as Release reads it to choose between pool and destruction. A rope not set
    // up here keeps −1 and is destroyed.
    rope->kind_ = kind;
    rope->Init(color, joint, part);
  }
  return rope;
}

void LockedRope::Release() {
  // Stops a pending Relief first; otherwise it could lighten the weight of the copy's next use too
  // early.
  StopAllRoutines();
  if (engine::GameObject* weight = jointObject.Get()) {
    weight->SetActive(false);
    weight->GetTransform().SetLocalPosition(weightPosition_);
    weight->GetTransform().SetLocalRotation(weightRotation_);
  }
  // A reused weight must start at rest, not with the swing of its last enemy.
  if (engine::Rigidbody* body = JointRB.Get()) {
    body->SetVelocity(engine::Vec3::Zero());
    body->SetAngularVelocity(engine::Vec3::Zero());
  }
  if (engine::FixedJoint* fixed = fixedJoint.Get()) fixed->SetConnectedBody(nullptr);
  if (engine::Renderer* renderer = RopeRenderer.Get())
    if (const std::shared_ptr<engine::Material> material = renderer->GetMaterial())
      material->SetColor(color_);
  _target = nullptr;
  enemy = nullptr;
  apr = nullptr;
  // This component sits on the template's first child, so the whole copy is its parent object.
  engine::Transform* root = GetTransform().Parent();
  engine::GameObject& copy = root ? root->GetGameObject() : GetGameObject();
  if (BindingPool* pool = BindingPool::instance; pool && kind_ >= 0)
    pool->Return(copy, kind_);
  else
    engine::Destroy(&copy);
}

engine::Routine LockedRope::Relief() {
  co_await engine::WaitForSeconds(kReliefDelay);
  // The slowdown depends on the weight: without a JointRB the enemy keeps its speed.
  if (engine::Rigidbody* body = JointRB.Get()) {
    body->SetMass(kRelievedMass);
    if (APRController* controller = apr.Get()) controller->DecreaseMovementSpeed();
  }
}

// Polls once per kCheckPeriod, so a binding can outlast its part by about a second. It returns
// right after Release, since the copy may by then be pooled or destroyed.
engine::Routine LockedRope::PresenceCheck() {
  for (;;) {
    const engine::GameObject* part = _target.Get();
    if (!part || !part->ActiveInHierarchy()) {
      Release();
      co_return;
    }
    co_await engine::WaitForSeconds(kCheckPeriod);
  }
}

}  // namespace game
