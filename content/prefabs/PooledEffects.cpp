/*
 * Builds in code the objects that the effect pools and the binding pool copy: particle bursts, the
 * rope projectile and the rope bindings. Template and BindingTemplate check an id and return a
 * builder that makes one object per call; asking for a builder creates no object, though a
 * binding's weight mesh is made at that point. Build and BuildBindingPool collect these builders
 * with their starting amounts in parallel lists, so a position in the lists is the pool id or
 * template index. The projectile's builder also stores binding builders in its mover. Builders
 * refer to static tables here, which must outlive them.
 */
#include "content/prefabs/PooledEffects.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ChainRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RopeRenderer.h"
#include "engine/rope/ParticleAttachment.h"
#include "engine/rope/Rope.h"
#include "game/GameLayers.h"
#include "game/player/BindingPool.h"
#include "game/player/LockedRope.h"
#include "game/player/ObjectPooler.h"
#include "game/player/Rope.h"
#include "game/player/RopeGunMover.h"
#include "game/player/RotatorD.h"

namespace game {

using engine::Color;
using engine::FloatRange;
using engine::GameObject;
using engine::ParticleSettings;
using engine::Vec3;

namespace {

// The head's box has edges of twice this, 0.36, so the collider sphere just touches the middle of
// each face.
constexpr float kProjectileHeadRadius = 0.18f;
constexpr float kRopeRadius = 0.06f;
constexpr float kProjectileAcceleration = 35;
constexpr float kProjectileRopeLength = 1.5f;
// Spinner and rope both sit this far in front of the root, so the rope starts at the head's
// centre.
constexpr float kHeadAhead = 0.2f;
constexpr float kHeadSpin = 900;

// One particle system of an effect.
struct Layer {
  // The effect table fills these fields by position, so their order is part of the table's format:
  // a new field belongs at the end, with a default, or every row has to change.
  uint32_t colour;
  int count;
  FloatRange lifetime, speed, size;
  // From here on a row may stop early and take the defaults. A row that wants only a late field
  // must spell out those before it, as the second HitSparks layer does with "Shape::Sphere, 0,
  // true" to reach additive.
  float endSize = 0.4f;
  float gravity = 0;
  float drag = 0;
  ParticleSettings::Shape shape = ParticleSettings::Shape::Sphere;
  float radius = 0;
  bool additive = false;
};

// The name goes to the root object, and the number of layers decides how many children the root
// gets.
struct Effect {
  const char* name;
  std::vector<Layer> layers;
};

using Shape = ParticleSettings::Shape;

// Pools 1 to 14, in pool order.
const std::array<Effect, ObjectPooler::kPoolCount - 1>& Effects() {
  // Built on the first call and kept until the program ends, which lets Template hand out builders
  // that hold references to its rows. Rows are matched to pools by position alone: row 0 is pool
  // 1. A row too many fails to compile, but a missing one compiles and leaves a null name and no
  // layers at the end.
  static const std::array<Effect, ObjectPooler::kPoolCount - 1> effects = {{
      {"HitSparks",
       {{0xffffff, 18, {0.25f, 0.45f}, {3, 6}, {0.12f, 0.2f}, 0.2f, 0.6f, 1.5f},
        {0xfff4c2, 6, {0.15f, 0.25f}, {0.5f, 1}, {0.4f, 0.55f}, 1.4f, 0, 0, Shape::Sphere, 0, true}}},
      {"BarrelExplosion",
       {{0xffb020, 30, {0.4f, 0.7f}, {4, 8}, {0.35f, 0.6f}, 1.6f, 0, 2, Shape::Sphere, 0.3f, true},
        {0x5a5560, 16, {0.9f, 1.4f}, {1, 2.5f}, {0.6f, 0.9f}, 2.2f, -0.05f, 1}}},
      {"StrongBarrelExplosion",
       {{0xff7a1a, 50, {0.5f, 0.8f}, {6, 11}, {0.5f, 0.8f}, 1.8f, 0, 2, Shape::Sphere, 0.5f, true},
        {0xfff07a, 20, {0.2f, 0.35f}, {1, 2}, {1, 1.4f}, 1.5f, 0, 0, Shape::Sphere, 0, true},
        {0x4a4550, 24, {1.2f, 1.8f}, {1.5f, 3}, {0.8f, 1.1f}, 2.4f, -0.05f, 1}}},
      {"BoneDust",
       {{0xf4efe0, 22, {0.5f, 0.9f}, {1.5f, 3.5f}, {0.15f, 0.3f}, 0.3f, 0.8f, 0.5f, Shape::Hemisphere}}},
      {"HitEmote",
       {{0xffd23f, 4, {0.6f, 0.8f}, {1.2f, 1.8f}, {0.35f, 0.45f}, 0.6f, 0, 1.5f, Shape::Hemisphere}}},
      {"RootEmote",
       {{0xb06cff, 6, {0.7f, 0.9f}, {0.8f, 1.4f}, {0.3f, 0.4f}, 0.5f, -0.05f, 1, Shape::Hemisphere, 0.3f}}},
      {"WaterEmote",
       {{0x7fd0ff, 24, {0.5f, 0.8f}, {3, 5}, {0.15f, 0.25f}, 0.5f, 0.9f, 0, Shape::Hemisphere, 0.4f},
        {0xffffff, 8, {0.3f, 0.5f}, {1, 2}, {0.3f, 0.4f}, 1.2f, 0.3f, 0, Shape::Hemisphere, 0.3f}}},
      {"HeadShotRed", {{0xff3b3b, 26, {0.4f, 0.6f}, {3, 6}, {0.2f, 0.3f}, 0.3f, 0.5f, 1}}},
      {"HeadShotConfetti",
       {{0xff62c8, 10, {0.7f, 1}, {3, 5}, {0.15f, 0.2f}, 0.8f, 0.4f, 1.5f, Shape::Hemisphere},
        {0x3dd6ff, 10, {0.7f, 1}, {3, 5}, {0.15f, 0.2f}, 0.8f, 0.4f, 1.5f, Shape::Hemisphere},
        {0xffe14d, 10, {0.7f, 1}, {3, 5}, {0.15f, 0.2f}, 0.8f, 0.4f, 1.5f, Shape::Hemisphere}}},
      {"HeadShotStars",
       {{0xfff07a, 14, {0.5f, 0.8f}, {2, 4}, {0.25f, 0.35f}, 0.2f, 0, 2, Shape::Sphere, 0, true}}},
      {"HeadShotPuff", {{0x8f5cff, 18, {0.6f, 0.9f}, {1, 2.5f}, {0.4f, 0.6f}, 1.8f, -0.05f, 1.5f}}},
      {"SpecialPowerBlast",
       {{0xff4a1a, 60, {0.5f, 0.8f}, {7, 12}, {0.5f, 0.8f}, 1.8f, 0, 2.5f, Shape::Sphere, 0.4f, true},
        {0xffe35c, 24, {0.25f, 0.4f}, {1, 3}, {1.2f, 1.6f}, 1.6f, 0, 0, Shape::Sphere, 0, true},
        {0x3b3640, 20, {1.2f, 1.6f}, {2, 3.5f}, {0.9f, 1.2f}, 2.2f, -0.05f, 1}}},
      {"SuperPowerImpact",
       {{0x4fe3ff, 30, {0.3f, 0.5f}, {4, 8}, {0.15f, 0.25f}, 0.2f, 0, 2, Shape::Sphere, 0, true},
        {0xffffff, 6, {0.15f, 0.25f}, {0.5f, 1}, {0.7f, 0.9f}, 1.6f, 0, 0, Shape::Sphere, 0, true}}},
      {"TieUpPuff",
       {{0xffffff, 16, {0.4f, 0.6f}, {1.5f, 2.5f}, {0.25f, 0.35f}, 1.2f, 0, 2, Shape::Sphere, 0.4f}}},
  }};
  return effects;
}

// Indexed by the pool id itself, with no shift as in Effects(): the first 10 is the projectile,
// the second the hit sparks, and the two 3s after them the barrel explosions.
constexpr std::array<int, ObjectPooler::kPoolCount> kAmounts = {10, 10, 3, 3, 5, 5, 5, 5,
                                                                3,  3,  3, 3, 4, 5, 5};

// Layer 0 goes on the root and each later layer on a child, so an effect with one layer is a
// single object.
GameObject* BuildEffect(const Effect& effect) {
  GameObject* root = GameObject::Create(effect.name);
  for (size_t k = 0; k < effect.layers.size(); ++k) {
    const Layer& layer = effect.layers[k];
    // For HitSparks the root carries the 18 white sparks and a child named "HitSparks1" the 6
    // larger glowing ones.
    GameObject* object =
        k == 0 ? root : GameObject::Create(effect.name + std::to_string(k), &root->GetTransform());
    ParticleSettings& s = object->AddComponent<engine::ParticleSystem>()->Settings();
    s.duration = 0.1f;
    // The layer's whole count leaves in one burst at time 0, so the short duration has only to
    // cover that moment. How long the effect shows depends on the particle lifetimes, which reach
    // 1.8 s in the smoke of StrongBarrelExplosion.
    s.bursts = {{0, layer.count}};
    s.lifetime = layer.lifetime;
    s.speed = layer.speed;
    s.size = layer.size;
    s.endSize = layer.endSize;
    s.gravity = layer.gravity;
    s.drag = layer.drag;
    s.shape = layer.shape;
    s.shapeRadius = layer.radius;
    s.additive = layer.additive;
    s.startColor = Color::FromHex(layer.colour);
  }
  root->AddComponent<engine::ParticleEffect>();
  return root;
}

// A looping particle system that trails behind a moving object.
void AddTrail(GameObject& object, uint32_t colour, float rate, FloatRange size, bool additive) {
  // Emits at a steady rate where BuildEffect uses a burst. Lifetime and speed are fixed here; a
  // caller that wants others changes the settings afterwards, as PowerEffect does for its sparks.
  ParticleSettings& s = object.AddComponent<engine::ParticleSystem>()->Settings();
  s.looping = true;
  s.rate = rate;
  // With the rate this sets how many particles are alive at once: 60 a second living 0.25 to 0.4 s
  // makes about 15 to 24.
  s.lifetime = {0.25f, 0.4f};
  s.speed = {0.1f, 0.4f};
  s.size = size;
  s.endSize = 0.2f;
  s.additive = additive;
  s.startColor = Color::FromHex(colour);
}

// A power's glow around the head, off until a shot is fired under that power.
GameObject* PowerEffect(const char* name, engine::Transform& parent, uint32_t core, uint32_t sparks) {
  GameObject* effect = GameObject::Create(name, &parent);
  // The same distance as kHeadAhead, written out as a number: moving the head means changing both,
  // or the glow leaves it.
  effect->GetTransform().SetLocalPosition({0, 0, 0.2f});
  AddTrail(*effect, core, 60, {0.35f, 0.5f}, true);
  GameObject* spark = GameObject::Create(std::string(name) + "Sparks", &effect->GetTransform());
  AddTrail(*spark, sparks, 30, {0.1f, 0.18f}, true);
  // Replaces the 0.1 to 0.4 that AddTrail set, so the sparks shoot outwards while the core's
  // particles drift slowly.
  spark->GetComponent<engine::ParticleSystem>()->Settings().speed = {1.5f, 3};
  // Shown only in play: their particle room is made now.
  for (GameObject* glow : {effect, spark}) glow->GetComponent<engine::ParticleSystem>()->ReserveParticles();
  // The sparks are a child of this object, so switching this one object on or off covers both
  // systems.
  effect->SetActive(false);
  return effect;
}

// The rope projectile: a body that flies along its forward axis, its spinning head (a knot with the
// collider that takes the contact) in front, the simulated rope trailing from the head, drawn as a tube
// wrapped in a chain of links, the trails and the two power effects.
GameObject* BuildProjectile() {
  GameObject* root = GameObject::Create("RopeProjectile");
  root->SetLayer(GameLayers::kProjectile);
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(0.2f);
  // Late in its flight a shot covers more than a hand's width each step.
  body->SetContinuousCollision(true);
  // The mover holds the links to the parts made below: the two rope tubes, the trails, the power
  // effects and the binding builders. A part that is rebuilt or replaced here must be stored in it
  // again.
  auto* mover = root->AddComponent<RopeGunMover>();
  mover->speed = kProjectileAcceleration;

  // Only this object is rotated. The head and the trails hang under it and turn with it, while the
  // rope and the power effects are children of the root and do not.
  GameObject* spinner = GameObject::Create("Spinner", &root->GetTransform());
  spinner->GetTransform().SetLocalPosition({0, 0, kHeadAhead});
  spinner->AddComponent<RotatorD>()->rotateSpeed = kHeadSpin;
  GameObject* head = GameObject::Create("Head", &spinner->GetTransform());
  // The collider sits on this object, so it is given the projectile layer itself, in addition to
  // the root.
  head->SetLayer(GameLayers::kProjectile);
  head->AddComponent<engine::SphereCollider>()->SetRadius(kProjectileHeadRadius);
  head->AddComponent<engine::MeshRenderer>(
      engine::Mesh::RoundedBox(Vec3::One() * (kProjectileHeadRadius * 2), 0.06f, 2),
      engine::Material::Create(Color::White(), "RopeHead"));
  // Unqualified, Rope is the game component of this namespace; the simulation added below is
  // engine::Rope.
  head->AddComponent<Rope>();

  // The rope lies out backwards from the head: its forward axis points behind the projectile.
  GameObject* rope = GameObject::Create("Rope 0", &root->GetTransform());
  rope->GetTransform().SetLocalPosition({0, 0, kHeadAhead});
  rope->GetTransform().SetLocalEulerAngles({0, 180, 0});
  auto* simulation = rope->AddComponent<engine::Rope>();
  simulation->SetLength(kProjectileRopeLength);
  simulation->SetResolution(8);
  simulation->SetGravityScale(0.3f);
  simulation->SetDamping(2);
  simulation->SetSubsteps(2);
  simulation->SetIterations(3);
  // The rope itself hits nothing: contacts are left to the sphere on the head.
  simulation->SetCollisions(false);
  // Ties the rope's first particle, number 0, to the head. Nothing is attached to the other end,
  // which is free to trail.
  auto* knot = rope->AddComponent<engine::ParticleAttachment>();
  knot->SetTarget(&head->GetTransform());
  knot->SetParticles(0);
  // Each tube gets its own clone, so a change to one tube's material leaves the other as it was.
  const auto ropeMaterial = engine::Material::Create(Color::White(), "Rope");
  mover->RopeRenderer[0] = rope->AddComponent<engine::RopeRenderer>(ropeMaterial->Clone(), kRopeRadius);
  auto* chain = rope->AddComponent<engine::ChainRenderer>();
  std::vector<GameObject*> links;
  for (int k = 0; k < 2; ++k) {
    GameObject* link = GameObject::Create("Link " + std::to_string(k), &rope->GetTransform());
    link->AddComponent<engine::MeshRenderer>(engine::Mesh::RoundedBox({0.16f, 0.05f, 0.2f}, 0.02f),
                                             engine::Material::Create(Color::White(), "RopeLink"));
    // The links serve the chain renderer as templates and are not meant to show themselves.
    link->SetActive(false);
    links.push_back(link);
  }
  chain->SetLinkTemplates(links);
  // The second tube is on a child of the rope object and is thinner: 0.06 * 0.6 = 0.036 against
  // 0.06.
  GameObject* core = GameObject::Create("Rope 1", &rope->GetTransform());
  mover->RopeRenderer[1] =
      core->AddComponent<engine::RopeRenderer>(ropeMaterial->Clone(), kRopeRadius * 0.6f);
  // Comes after both tubes and the chain have been added, as it follows the renderer in
  // BuildBinding; a further renderer belongs above it.
  simulation->ReserveRenderers();

  const std::array<std::pair<uint32_t, float>, 2> trails = {{{0xffffff, 50}, {0xffffff, 20}}};
  for (size_t k = 0; k < trails.size(); ++k) {
    GameObject* trail = GameObject::Create("Trail " + std::to_string(k), &spinner->GetTransform());
    // Both trails are white and differ in the rest: trail 0 has 50 particles a second of size 0.12
    // to 0.2, trail 1 has 20 smaller ones, 0.05 to 0.09, drawn additively.
    AddTrail(*trail, trails[k].first, trails[k].second,
             k == 0 ? FloatRange{0.12f, 0.2f} : FloatRange{0.05f, 0.09f}, k == 1);
    mover->TrailEffects[k] = trail->GetComponent<engine::ParticleSystem>();
  }
  mover->SuperPowerParicle = PowerEffect("SuperPowerParticle", root->GetTransform(), 0x4fe3ff, 0xffffff);
  mover->SpecialPowerParticle = PowerEffect("SpecialPowerParticle", root->GetTransform(), 0xff5a1a, 0xffe35c);
  // Stores builders, so no binding object is made here. Each call does make a weight mesh,
  // however, so every projectile built has its own set of them. BindingTemplate throws at
  // kBindingCount, which limits how far kBindingTemplates can be raised.
  for (int k = 0; k < RopeGunMover::kBindingTemplates; ++k)
    mover->LockedRope[static_cast<size_t>(k)] = PooledEffects::BindingTemplate(k);
  return root;
}

// How each binding template looks: the hanging rope's length and thickness, how wide its knot sits
// around the part and the size of its weight.
struct BindingStyle {
  const char* name;
  // The weight is a size, not a mass: it goes to the sphere mesh. The knot is the distance of each
  // held particle from the centre of the part.
  float length, radius, knot, weight;
};

// Templates 0 to 5 of the projectile (head, body, limb, boss head, boss root, boss limb), then the tie-up.
constexpr std::array<BindingStyle, PooledEffects::kBindingCount> kBindingStyles = {{
    {"HeadBinding", 0.7f, 0.05f, 0.13f, 0.12f},
    {"BodyBinding", 1.1f, 0.06f, 0.18f, 0.16f},
    {"LimbBinding", 0.6f, 0.045f, 0.08f, 0.1f},
    {"BossHeadBinding", 0.9f, 0.06f, 0.18f, 0.14f},
    {"BossRootBinding", 1.4f, 0.075f, 0.26f, 0.2f},
    {"BossLimbBinding", 0.8f, 0.055f, 0.11f, 0.12f},
    {"TieUpBinding", 0.9f, 0.05f, 0.2f, 0.12f},
}};

// A binding: the root, its first child with the rope, its knot (four attachments around the part), its
// renderer and LockedRope, and the weight hanging at the rope's end, off until a body binding needs it.
// Built inactive so that the rope lays itself out where the copy is placed. Every copy of a style shares
// the weight's mesh, made once with the template: a hit makes no mesh.
GameObject* BuildBinding(const BindingStyle& style, const std::shared_ptr<engine::Mesh>& weightMesh) {
  GameObject* root = GameObject::Create(style.name);
  GameObject* object = GameObject::Create("Rope", &root->GetTransform());
  auto* simulation = object->AddComponent<engine::Rope>();
  simulation->SetLength(style.length);
  simulation->SetResolution(10);
  // The same radius as the drawn tube, so the rope rests on the ground at its visible surface.
  simulation->SetParticleRadius(style.radius);
  simulation->SetDamping(1);
  simulation->SetSubsteps(2);
  simulation->SetIterations(3);
  // Collides with the ground layer alone, so the rope does not push against the body it is tied
  // to.
  simulation->SetCollisionMask(1 << GameLayers::kGround);
  // Four points a quarter turn apart in the XZ plane. For BodyBinding they are (0.18, 0, 0), (0,
  // 0, 0.18), (-0.18, 0, 0) and (0, 0, -0.18), so particles 0 to 3 bend around the part and the
  // rest of the rope hangs from them.
  const std::array<Vec3, LockedRope::kHeldAttachments> knot = {
      Vec3(style.knot, 0, 0), Vec3(0, 0, style.knot), Vec3(-style.knot, 0, 0), Vec3(0, 0, -style.knot)};
  std::array<engine::ParticleAttachment*, LockedRope::kHeldAttachments> knots{};
  for (int k = 0; k < LockedRope::kHeldAttachments; ++k) {
    auto* attachment = object->AddComponent<engine::ParticleAttachment>();
    // Only the particle and its offset are set here. Unlike the end attachment below, these get no
    // target, since the part to hold is not known when the template is built.
    attachment->SetParticles(k);
    attachment->SetOffset(knot[static_cast<size_t>(k)]);
    knots[static_cast<size_t>(k)] = attachment;
  }
  auto* renderer = object->AddComponent<engine::RopeRenderer>(
      engine::Material::Create(Color::White(), "Binding"), style.radius);
  renderer->GetMaterial();  // its own copy now, which a hit tints, rather than in play
  simulation->ReserveRenderers();
  GameObject* weight = GameObject::Create("Weight", &object->GetTransform());
  // Starts the weight 0.6 of the rope's length below the knot: 0.66 for BodyBinding, whose rope is
  // 1.1 long.
  weight->GetTransform().SetLocalPosition({0, -style.length * 0.6f, 0});
  auto* weightBody = weight->AddComponent<engine::Rigidbody>();
  auto* joint = weight->AddComponent<engine::FixedJoint>();
  weight->AddComponent<engine::MeshRenderer>(weightMesh,
                                             engine::Material::Create(Color::FromHex(0x3b3640), "Weight"));
  weight->SetActive(false);
  auto* end = object->AddComponent<engine::ParticleAttachment>();
  end->SetTarget(&weight->GetTransform());
  // Minus one picks the particle at the rope's far end, where the weight hangs.
  end->SetParticles(-1);

  auto* binding = object->AddComponent<LockedRope>();
  binding->RopeRenderer = renderer;
  binding->jointObject = weight;
  binding->JointRB = weightBody;
  binding->fixedJoint = joint;
  // Order matters: the knot attachments go in first, by particle number, and the end attachment
  // last, at index kHeldAttachments.
  for (int k = 0; k < LockedRope::kHeldAttachments; ++k)
    binding->t.emplace_back(knots[static_cast<size_t>(k)]);
  binding->t.emplace_back(end);
  root->SetActive(false);
  return root;
}

}  // namespace

// The projectile has no row in Effects(), so its id must be dealt with before 1 is subtracted: id
// 0 would otherwise become a huge index. Pool 14 reads row 13, TieUpPuff.
engine::Prefab PooledEffects::Template(int poolId) {
  if (poolId < 0 || poolId >= ObjectPooler::kPoolCount)
    throw std::out_of_range("effect pool " + std::to_string(poolId) + ": pool ids run from 0 to " +
                            std::to_string(ObjectPooler::kPoolCount - 1));
  if (poolId == ObjectPooler::kProjectile) return BuildProjectile;
  const Effect& effect = Effects()[static_cast<size_t>(poolId - 1)];
  return [&effect] { return BuildEffect(effect); };
}

// The builder shares ownership of the mesh, which therefore lives as long as a copy of the builder
// or an object using it. Two calls with the same index make two meshes, so keep the builder to
// share one.
engine::Prefab PooledEffects::BindingTemplate(int index) {
  if (index < 0 || index >= kBindingCount)
    throw std::out_of_range("binding template " + std::to_string(index) + ": templates run from 0 to " +
                            std::to_string(kBindingCount - 1));
  const BindingStyle& style = kBindingStyles[static_cast<size_t>(index)];
  return
      [&style, weightMesh = engine::Mesh::Sphere(style.weight)] { return BuildBinding(style, weightMesh); };
}

// For 10 enemies of which 1 is a boss, the other 9 give 18 each for templates 0 to 2. Template 0
// also serves bosses and gets 6 more, 24 in all. Templates 3 to 5 get 6 each, and the tie-up's 36
// is cut to 24. The lower bound turns a negative count, from more bosses than enemies, into 0.
int PooledEffects::BindingAmount(int index, int enemies, int bosses) {
  // Hits leave a binding each until the enemy is removed, 8 s after it goes down; the bound keeps a
  // crowded level's start cheap, and a level that needs more builds them in play and keeps them.
  constexpr int kPerEnemy = 2, kPerBoss = 6, kTieUps = 4, kMost = 24;
  const int others = enemies - bosses;
  int amount = 0;
  if (index <= 2) amount = others * kPerEnemy;
  if (index == 0 || (index >= 3 && index <= 5)) amount += bosses * kPerBoss;
  if (index == kTieUpBinding) amount = others * kTieUps;
  return std::clamp(amount, 0, kMost);
}

// Templates and amounts are pushed together for each index, so the two lists stay in step.
BindingPool* PooledEffects::BuildBindingPool(int enemies, int bosses) {
  auto* pool = GameObject::Create("BindingPool")->AddComponent<BindingPool>();
  for (int index = 0; index < kBindingCount; ++index) {
    pool->templates.push_back(BindingTemplate(index));
    pool->amount.push_back(BindingAmount(index, enemies, bosses));
  }
  return pool;
}

// The checked access throws std::out_of_range for an id outside the table, including a negative
// one, which the cast turns into a very large index.
int PooledEffects::Amount(int poolId) {
  return kAmounts.at(static_cast<size_t>(poolId));
}

// Each pass adds one entry to all three lists, which keeps the parent, the builder and the amount
// of a pool at the same position, its id. No effect is built here.
ObjectPooler* PooledEffects::Build() {
  GameObject* object = GameObject::Create("ObjectPooler");
  auto* pooler = object->AddComponent<ObjectPooler>();
  for (int id = 0; id < ObjectPooler::kPoolCount; ++id) {
    pooler->_parents.emplace_back(GameObject::Create("Pool " + std::to_string(id), &object->GetTransform()));
    pooler->objectTemplate.push_back(Template(id));
    pooler->amount.push_back(Amount(id));
  }
  return pooler;
}

}  // namespace game
