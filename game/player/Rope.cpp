/*
 * Decides what a shot rope does to the first thing it touches. Collisions, and triggers for
 * weapons, lead to Contact, which stops the projectile and lets Dispatch choose by tag. An enemy
 * part goes to EnemyHit, which reports the hit, pushes the body and attaches the projectile; most
 * other contacts end in Des. The two power modes add an effect or an area blast on the way. The
 * members objects and r are scratch space shared by PushBoxes and SpecialPowerDamage, so neither
 * may run inside the other's loop.
 */
#include "game/player/Rope.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/enemies/APRController.h"
#include "game/enemies/BossActions.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyRandomWeapon.h"
#include "game/feedback/VibrationManager.h"
#include "game/flow/GameManager.h"
#include "game/player/Barrel.h"
#include "game/player/ObjectPooler.h"
#include "game/player/Pandoll.h"
#include "game/player/RopeGunMover.h"
#include "game/player/RotatorD.h"

namespace game {

using engine::GameObject;

namespace {

// Both power checks read the current state at the moment of contact and are false without a
// GameManager.
bool SuperPower() {
  return GameManager::instance && GameManager::instance->Power;
}
bool SpecialPower() {
  return GameManager::instance && GameManager::instance->SpecialPower;
}

// Shows a copy of pool `id` at `position`; an exhausted pool shows nothing.
void ShowEffect(int id, engine::Vec3 position) {
  const ObjectPooler* pool = ObjectPooler::Instance();
  GameObject* effect = pool ? pool->GetObject(id) : nullptr;
  if (!effect) return;
  // Moved before it is activated, so it never shows at the place of its last use. Activating it
  // also marks it as taken in the pool.
  effect->GetTransform().SetPosition(position);
  effect->SetActive(true);
}

GameObject* Parent(const GameObject& object) {
  const engine::Transform* parent = object.GetTransform().Parent();
  return parent ? &parent->GetGameObject() : nullptr;
}

}  // namespace

// The mover and the spinner sit on parents of the rope, and either may be absent. MyColor is
// handed to the enemy with each hit.
void Rope::Awake() {
  ropGunMover = GetGameObject().GetComponentInParent<RopeGunMover>();
  rotator = GetGameObject().GetComponentInParent<RotatorD>();
  if (auto* renderer = GetGameObject().GetComponent<engine::Renderer>())
    if (const auto material = renderer->GetMaterial()) MyColor = material->GetColor();
}

void Rope::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject) Contact(*collision.gameObject);
}

void Rope::OnTriggerEnter(engine::Collider& other) {
  // Other triggers, such as sound zones, must not stop the rope.
  if (other.GetGameObject().CompareTag("Weapon")) Contact(other.GetGameObject());
}

void Rope::Contact(GameObject& touched) {
  // One rope acts once. The flag is set before anything else, so contacts with several colliders,
  // or ones caused by the handling itself, are dropped.
  if (hit) return;
  hit = true;
  if (RopeGunMover* mover = ropGunMover.Get()) {
    mover->dis = false;
    mover->stop();
  }
  if (SuperPower()) ShowEffect(ObjectPooler::kSuperPowerImpact, GetTransform().Position());
  Dispatch(touched);
}

// The order matters: an object's own tag is tested before its parent's, so a part tagged "Weapon"
// under an enemy releases the weapon and does not count as a body hit.
void Rope::Dispatch(GameObject& touched) {
  if (touched.CompareTag("Ground")) {
    if (RotatorD* spinner = rotator.Get()) spinner->Rotate = false;
    Closing();
  } else if (touched.CompareTag("Box")) {
    PushBoxes();
    Closing();
  } else if (touched.CompareTag(kBurrelTag)) {
    if (auto* barrel = touched.GetComponent<Barrel>()) barrel->Hit();
    Closing();
  } else if (touched.CompareTag("PandollKey")) {
    if (SpecialPower()) SpecialPowerDamage();
    // The key is a child of the object that carries the Pandoll.
    if (GameObject* parent = Parent(touched))
      if (auto* weight = parent->GetComponent<Pandoll>()) weight->Shot();
    Des();
  } else if (touched.CompareTag("Weapon")) {
    if (touched.GetTransform().ChildCount() > 0)
      if (auto* weapon =
              touched.GetTransform().GetChild(0)->GetGameObject().GetComponent<EnemyRandomWeapon>())
        weapon->ReleaseWeapon();
    Des();
  } else if (GameObject* parent = Parent(touched); parent && parent->CompareTag(kEnemyTag)) {
    EnemyHit(touched);
  } else if (!touched.CompareTag("Player")) {
    Des();
  }
}

// The blast is centred on the rope, so it comes before Des ends the projectile.
void Rope::Closing() {
  if (SpecialPower()) SpecialPowerDamage();
  Des();
}

void Rope::PushBoxes() {
  const engine::Vec3 center = GetTransform().Position();
  // Colliders are held as handles, so one that disappears during the pushes reads as null and is
  // skipped.
  objects.clear();
  for (engine::Collider* collider : engine::Physics::OverlapSphere(center, kBoxRadius))
    objects.emplace_back(collider);
  for (const auto& handle : objects) {
    engine::Collider* collider = handle.Get();
    if (!collider) continue;
    r = collider->GetGameObject().GetComponent<engine::Rigidbody>();
    // Kinematic bodies do not respond to forces, so they are left out.
    if (engine::Rigidbody* body = r.Get(); body && !body->IsKinematic())
      body->AddExplosionForce(kBoxForce, center, kBoxForceRadius, kBoxLift, engine::ForceMode::Force);
  }
}

void Rope::EnemyHit(GameObject& touched) {
  // These flags tell Attach what kind of part was hit, so values from an earlier hit must not
  // remain. A limb leaves all three false.
  joint = root = head = false;
  Enemy* enemy = touched.GetComponentInParent<Enemy>();
  if (!enemy) {
    Des();
    return;
  }
  // Special power wins when both are on: its blast already deals MassiveImpact to the enemies it
  // finds, so the single hit is not added.
  if (SpecialPower())
    SpecialPowerDamage();
  else if (SuperPower())
    enemy->MassiveImpact();

  const std::string& tag = touched.Tag();
  auto* conf = touched.GetComponent<engine::ConfigurableJoint>();
  if (tag == EnemyBody::kRightArmTag || tag == EnemyBody::kLeftArmTag) {
    enemy->HandHit(&touched, tag, touched.Name(), MyColor);
  } else if (tag == EnemyBody::kRightLegTag || tag == EnemyBody::kLeftLegTag) {
    enemy->FootHit(&touched, tag, touched.Name(), MyColor);
  } else if (tag == EnemyBody::kHeadTag) {
    if (conf) enemy->HeadShot(&GetGameObject(), conf, MyColor);
    head = true;
  } else if (tag == EnemyBody::kBodyTag || tag == EnemyBody::kRootTag) {
    // Decided by the part's name, not its tag, so a part tagged as root can still leave this flag
    // false. Both body tags set joint.
    root = touched.Name() == kRootName;
    enemy->Hit(&touched, conf, MyColor);
    joint = true;
    if (tag == EnemyBody::kRootTag) enemy->HitRoot();
  }

  enemy->hitOrPushed = true;
  if (APRController* apr = enemy->GetGameObject().GetComponent<APRController>()) apr->EndIdleSway();
  // Without a GameManager the push has no strength, but the rest of the hit goes on.
  const float power = GameManager::instance ? GameManager::instance->RopeForcePower : 0;
  const RopeGunMover* mover = ropGunMover.Get();
  // The flight direction comes from the mover; the rope's own forward is only a fallback.
  const engine::Vec3 push = (mover ? mover->GetTransform().Forward() : GetTransform().Forward()) * power;
  // Spreads the push over the first kEnemyBodies bodies, or fewer if the enemy has fewer, and
  // passes over any that are gone.
  for (size_t k = 0; k < kEnemyBodies && k < enemy->rb.size(); ++k)
    if (engine::Rigidbody* body = enemy->rb[k].Get()) body->AddForce(push, engine::ForceMode::Impulse);

  const bool boss = enemy->GetGameObject().GetComponent<BossActions>() != nullptr;
  // The projectile attaches to the touched part, except on a root hit, where the CHIZ object takes
  // its place if there is one.
  GameObject* prnt = &touched;
  if (root)
    if (const APRController* apr = enemy->apr.Get())
      if (GameObject* anchor = apr->CHIZ.Get()) prnt = anchor;
  if (RopeGunMover* projectile = ropGunMover.Get()) projectile->Attach(prnt, joint, root, head, boss);
}

void Rope::SpecialPowerDamage() {
  const engine::Vec3 center = GetTransform().Position();
  ShowEffect(ObjectPooler::kSpecialPowerBlast, center);
  if (VibrationManager* vibration = VibrationManager::instance) vibration->DoVibrate(1);
  objects.clear();
  for (engine::Collider* collider : engine::Physics::OverlapSphere(center, kBlastRadius))
    objects.emplace_back(collider);
  // Works per collider, not per enemy. A body without a parent is skipped entirely; one whose
  // parent is no enemy and which is no barrel gets only the force.
  for (const auto& handle : objects) {
    engine::Collider* collider = handle.Get();
    if (!collider) continue;
    r = collider->GetGameObject().GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = r.Get();
    if (!body) continue;
    GameObject& owner = body->GetGameObject();
    GameObject* parent = Parent(owner);
    if (!parent) continue;
    if (parent->CompareTag(kEnemyTag)) {
      if (auto* enemy = parent->GetComponent<Enemy>()) enemy->MassiveImpact();
    } else if (owner.CompareTag(kBurrelTag)) {
      if (auto* barrel = owner.GetComponent<Barrel>()) barrel->Hit();
    }
    // Fetched again through the handle, because the hit just dealt may have destroyed the body and
    // left the earlier pointer dangling.
    if ((body = r.Get()))
      body->AddExplosionForce(kBlastForce, center, kBlastRadius, kBlastLift, engine::ForceMode::Force);
  }
}

// The mover ends the whole projectile; without one this does nothing.
void Rope::Des() {
  if (RopeGunMover* mover = ropGunMover.Get()) mover->Des();
}

void Rope::SelfDestroy() {
  // Des runs now and once more after the delay, if the routine is still alive by then.
  StartRoutine(DesLater());
  Des();
}

engine::Routine Rope::DesLater() {
  co_await engine::WaitForSeconds(kSelfDestroyDelay);
  Des();
}

}  // namespace game
