/*
 * Runs one flight of a pooled projectile, from activation to deactivation. Enabling the object
 * calls Init, which clears what the last flight left behind, takes the selected rope's colour from
 * the managers and starts the timeout. FixedUpdate then adds forward velocity until stop() sets
 * _stop. Attach and the timeout both end in Des, which only deactivates the object, so the same
 * instance passes through Init again on its next use.
 */
#include "game/player/RopeGunMover.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ChainRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "game/flow/GameManager.h"
#include "game/player/LockedRope.h"
#include "game/progression/PlayerManager.h"

namespace game {

using engine::GameObject;

namespace {

void TweenColor(engine::Renderer& renderer, engine::Color color, float duration) {
  if (renderer.GetMaterial()) engine::Tweens::MaterialColor(renderer, 0, color, duration);
}

}  // namespace

void RopeGunMover::Awake() {
  rb = GetGameObject().GetComponent<engine::Rigidbody>();
}

void RopeGunMover::Init() {
  ShowPowerEffects();
  // At rest, spin included: the contact that ended the last flight may have set it turning, and a
  // turning rope curves away from its aim.
  if (engine::Rigidbody* body = rb.Get()) {
    body->SetVelocity(engine::Vec3::Zero());
    body->SetAngularVelocity(engine::Vec3::Zero());
  }
  dis = true;
  _stop = false;
  const GameManager* game = GameManager::instance;
  const PlayerManager* player = PlayerManager::Instance;
  // Without a player manager rope 0 is used. A negative id wraps to a huge size_t and fails the
  // range check below, like one past the end; the rope then keeps its previous colour.
  const size_t ropeId = player ? static_cast<size_t>(player->ProjectileId) : 0;
  if (game && ropeId < game->AllColor.size()) RopeColor = game->AllColor[ropeId];
  Recolor();
  StartRoutine(Timeout());
}

void RopeGunMover::ShowPowerEffects() const {
  const GameManager* game = GameManager::instance;
  const bool special = game && game->SpecialPower;
  // The special power wins when both are armed. Both effects are set explicitly, which also
  // switches off the one from the last flight.
  const bool super = game && game->Power && !special;
  if (GameObject* effect = SpecialPowerParticle.Get()) effect->SetActive(special);
  if (GameObject* effect = SuperPowerParicle.Get()) effect->SetActive(super);
}

void RopeGunMover::Recolor() const {
  // The two link templates are coloured through their shared material, at once and for everything
  // using it; the projectile's own renderers fade over 0.05 s instead.
  if (engine::Renderer* first = RopeRenderer[0].Get())
    if (auto* chain = first->GetGameObject().GetComponent<engine::ChainRenderer>())
      for (int k = 0; k < 2; ++k)
        if (GameObject* link = chain->LinkTemplate(k))
          if (auto* renderer = link->GetComponent<engine::Renderer>())
            if (const auto material = renderer->SharedMaterial()) material->SetColor(RopeColor);
  for (const auto& handle : RopeRenderer)
    if (engine::Renderer* renderer = handle.Get()) TweenColor(*renderer, RopeColor, kColorTime);
  for (const auto& trail : TrailEffects)
    if (engine::ParticleSystem* system = trail.Get()) system->SetStartColor(RopeColor);
}

engine::Routine RopeGunMover::Timeout() {
  co_await engine::WaitForSeconds(kTimeout);
  if (dis) Des();
}

void RopeGunMover::FixedUpdate() {
  if (_stop) return;
  if (engine::Rigidbody* body = rb.Get())
    body->SetVelocity(body->Velocity() + GetTransform().Forward() * speed * engine::Time::DeltaTime());
}

// Only the linear velocity is cleared here; spin remains until the next Init.
void RopeGunMover::stop() {
  _stop = true;
  if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(engine::Vec3::Zero());
}

void RopeGunMover::Des() {
  GetGameObject().SetActive(false);
}

RopeGunMover::BindingChoice RopeGunMover::ChooseBinding(bool joint, bool root, bool head, bool boss) {
  // The head outranks the other flags, and root matters only for a boss. A joint hit gives
  // template 1 with spread 0.15 on an ordinary enemy, but template 0 with spread 0.2 on a boss.
  if (!boss) return {head ? 0 : joint ? 1 : 2, 0.15f};
  if (head) return {3, 0.15f};
  if (root) return {4, 0.2f};
  return joint ? BindingChoice{0, 0.2f} : BindingChoice{5, 0.15f};
}

void RopeGunMover::Attach(GameObject* prnt, bool joint, bool root, bool head, bool boss) {
  const BindingChoice choice = ChooseBinding(joint, root, head, boss);
  const float r = engine::Random::Global().Range(-choice.spread, choice.spread);
  // The class needs its namespace here because the member array LockedRope hides its name.
  game::LockedRope::Bind(LockedRope[static_cast<size_t>(choice.index)], choice.index, prnt, r, RopeColor,
                         joint);
  Des();
}

}  // namespace game
