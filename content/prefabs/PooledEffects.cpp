#include "content/prefabs/PooledEffects.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RopeRenderer.h"
#include "game/player/ObjectPooler.h"

namespace game {

using engine::Color;
using engine::FloatRange;
using engine::GameObject;
using engine::ParticleSettings;

namespace {

constexpr float kProjectileHeadRadius = 0.18f;
constexpr float kRopeRadius = 0.06f;

// One particle system of an effect.
struct Layer {
  uint32_t colour;
  int count;
  FloatRange lifetime, speed, size;
  float endSize = 0.4f;
  float gravity = 0;
  float drag = 0;
  ParticleSettings::Shape shape = ParticleSettings::Shape::Sphere;
  float radius = 0;
  bool additive = false;
};

struct Effect {
  const char* name;
  std::vector<Layer> layers;
};

using Shape = ParticleSettings::Shape;

// Pools 1 to 14, in pool order.
const std::array<Effect, ObjectPooler::kPoolCount - 1>& Effects() {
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

constexpr std::array<int, ObjectPooler::kPoolCount> kAmounts = {10, 10, 3, 3, 5, 5, 5, 5,
                                                                3,  3,  3, 3, 4, 5, 5};

GameObject* BuildEffect(const Effect& effect) {
  GameObject* root = GameObject::Create(effect.name);
  for (size_t k = 0; k < effect.layers.size(); ++k) {
    const Layer& layer = effect.layers[k];
    GameObject* object =
        k == 0 ? root : GameObject::Create(effect.name + std::to_string(k), &root->GetTransform());
    ParticleSettings& s = object->AddComponent<engine::ParticleSystem>()->Settings();
    s.duration = 0.1f;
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

// The rope projectile: a body that flies along its forward axis, its head (a knot with the collider that
// takes the contact) in front, and the rope's renderers behind it.
GameObject* BuildProjectile() {
  GameObject* root = GameObject::Create("RopeProjectile");
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(0.2f);
  const auto ropeMaterial = engine::Material::Create(Color::White(), "Rope");
  for (int k = 0; k < 2; ++k)
    GameObject::Create("Rope " + std::to_string(k), &root->GetTransform())
        ->AddComponent<engine::RopeRenderer>(ropeMaterial->Clone(), kRopeRadius);
  GameObject* head = GameObject::Create("Head", &root->GetTransform());
  head->GetTransform().SetLocalPosition({0, 0, 0.2f});
  head->AddComponent<engine::SphereCollider>()->SetRadius(kProjectileHeadRadius);
  head->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(kProjectileHeadRadius * 2, 12, 8),
                                           engine::Material::Create(Color::White(), "RopeHead"));
  return root;
}

}  // namespace

engine::Prefab PooledEffects::Template(int poolId) {
  if (poolId < 0 || poolId >= ObjectPooler::kPoolCount)
    throw std::out_of_range("effect pool " + std::to_string(poolId) + ": pool ids run from 0 to " +
                            std::to_string(ObjectPooler::kPoolCount - 1));
  if (poolId == ObjectPooler::kProjectile) return BuildProjectile;
  const Effect& effect = Effects()[static_cast<size_t>(poolId - 1)];
  return [&effect] { return BuildEffect(effect); };
}

int PooledEffects::Amount(int poolId) {
  return kAmounts.at(static_cast<size_t>(poolId));
}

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
