#include "content/prefabs/LevelProps.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "content/sound/ClipBank.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/AutoPhysics.h"
#include "game/player/Ball.h"
#include "game/player/Barrel.h"
#include "game/player/Explotion.h"
#include "game/player/Invisible.h"
#include "game/player/Pandoll.h"
#include "game/player/Parkor.h"
#include "game/player/RotateThis.h"
#include "game/player/Rotator.h"
#include "game/player/StaticRotate.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kDebrisPieces = 6;
constexpr int kPoleSegments = 4;
constexpr float kProBlastPitch = 0.75f;

GameObject* Placed(const char* name, const LevelProp& prop, engine::Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->GetTransform().SetPosition(prop.position);
  object->GetTransform().SetEulerAngles(prop.rotation);
  return object;
}

void Look(GameObject& object, std::shared_ptr<const engine::Mesh> mesh, uint32_t colour) {
  object.AddComponent<engine::MeshRenderer>(std::move(mesh),
                                            engine::Material::Create(Color::FromHex(colour)));
}

// The barrel and, beside it, its debris: pieces thrown by the blast that is the debris's last child.
GameObject* BuildBarrel(const LevelProp& prop, bool pro, engine::Transform* parent) {
  const Vec3 size = Vec3::Scale(prop.size, {0.8f, 1.1f, 0.8f});
  GameObject* object = Placed(pro ? "ProBarrel" : "Barrel", prop, parent);
  object->SetTag(Barrel::Burrel);
  object->AddComponent<engine::BoxCollider>()->SetSize(size);
  // A body of its own, so that a special-power blast finds it, and a blast or a rope can shove it.
  object->AddComponent<engine::Rigidbody>()->SetMass(LevelProps::kBarrelMass);
  Look(*object, engine::Mesh::Cylinder(size.x / 2, size.y, 16), pro ? 0x8f1d1d : 0xe0402a);
  auto* barrel = object->AddComponent<Barrel>();
  barrel->pro = pro;

  // The debris waits, inactive, for the barrel to go off: its blast wakes (and sounds) only then. Its
  // pieces shrink away a while after they are thrown, before the blast clears the debris.
  GameObject* debris = Placed(pro ? "ProBarrelDebris" : "BarrelDebris", prop, parent);
  debris->SetActive(false);
  for (int k = 0; k < kDebrisPieces; ++k) {
    GameObject* piece = GameObject::Create("Piece " + std::to_string(k), &debris->GetTransform());
    const float angle = 360.0f * static_cast<float>(k) / kDebrisPieces;
    piece->GetTransform().SetLocalPosition(engine::Quat::Euler(0, angle, 0) * Vec3(0, 0.2f, size.x * 0.3f));
    const Vec3 chunk = Vec3::Scale(size, {0.35f, 0.3f, 0.1f});
    piece->AddComponent<engine::BoxCollider>()->SetSize(chunk);
    piece->AddComponent<engine::Rigidbody>()->SetMass(0.3f);
    Look(*piece, engine::Mesh::Box(chunk), pro ? 0x8f1d1d : 0xe0402a);
    piece->AddComponent<Invisible>();
  }
  GameObject* blast = GameObject::Create("Blast", &debris->GetTransform());
  // The blast's sound; a pro barrel's is deeper.
  auto* sound = blast->AddComponent<engine::AudioSource>();
  sound->SetPlayOnAwake(false);
  sound->SetSpatial(true);
  if (!ClipBank::Shared().Blasts().empty()) sound->SetClip(ClipBank::Shared().Blasts().front());
  sound->SetPitch(pro ? kProBlastPitch : 1);
  auto* explosion = blast->AddComponent<Explotion>();
  explosion->pro = pro;
  if (pro) {
    explosion->ImpactForce = LevelProps::kProForce;
    explosion->ImpactRadius = LevelProps::kProRadius;
    explosion->lift = LevelProps::kProLift;
  }
  barrel->destractiveBurrel = debris;
  return object;
}

GameObject* BuildBox(const LevelProp& prop, engine::Transform* parent) {
  GameObject* object = Placed("Box", prop, parent);
  object->SetTag("Box");
  object->AddComponent<engine::BoxCollider>()->SetSize(prop.size);
  object->AddComponent<engine::Rigidbody>();
  Look(*object, engine::Mesh::RoundedBox(prop.size, 0.05f), 0xc8924a);
  return object;
}

// Light stripes on a clear ground: scrolled along the marker line, they run down towards the weight.
std::shared_ptr<const engine::Image> MarkerStripes() {
  static const std::shared_ptr<const engine::Image> stripes = [] {
    constexpr int kSize = 16;
    auto image = std::make_shared<engine::Image>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        image->SetPixel(x, y, y < kSize / 2 ? Color::White() : Color(1, 1, 1, 0.25f));
    return image;
  }();
  return stripes;
}

// The weight (first child) hangs still from a joint at its key until the key is shot, then swings from
// it; a marker line with running stripes joins the key to the weight until then.
GameObject* BuildWeight(const LevelProp& prop, engine::Transform* parent) {
  constexpr float kDrop = LevelProps::kWeightDrop;
  GameObject* root = Placed("Pandoll", prop, parent);
  GameObject* weight = GameObject::Create("Weight", &root->GetTransform());
  weight->GetTransform().SetLocalPosition({0, -kDrop, 0});
  weight->AddComponent<engine::BoxCollider>()->SetSize(prop.size);
  auto* body = weight->AddComponent<engine::Rigidbody>();
  body->SetKinematic(true);
  body->SetMass(LevelProps::kWeightMass);
  auto* pivot = weight->AddComponent<engine::ConfigurableJoint>();
  pivot->SetAnchor({0, kDrop, 0});
  pivot->SetXMotion(engine::JointMotion::Locked);
  pivot->SetYMotion(engine::JointMotion::Locked);
  pivot->SetZMotion(engine::JointMotion::Locked);
  pivot->SetAngularXMotion(engine::JointMotion::Free);
  pivot->SetAngularYMotion(engine::JointMotion::Free);
  pivot->SetAngularZMotion(engine::JointMotion::Free);
  Look(*weight, engine::Mesh::RoundedBox(prop.size, 0.08f), 0x4a4550);
  GameObject* key = GameObject::Create("Key", &root->GetTransform());
  key->SetTag("PandollKey");
  key->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
  Look(*key, engine::Mesh::Sphere(0.3f), 0xffd23f);
  GameObject* line = GameObject::Create("Line", &root->GetTransform());
  line->GetTransform().SetLocalPosition({0, -kDrop / 2, 0});
  line->GetTransform().SetLocalEulerAngles({90, 0, 0});
  auto marker = engine::Material::Create(Color::FromHex(0xffffff));
  marker->SetMainTexture(MarkerStripes());
  marker->SetMainTextureScale({1, 4});
  line->AddComponent<engine::MeshRenderer>(engine::Mesh::Plane({0.1f, kDrop}), std::move(marker));
  auto* pandoll = root->AddComponent<Pandoll>();
  pandoll->lineQuad = line;
  pandoll->ForcePower = LevelProps::kWeightRelease;
  pandoll->offset = {0, LevelProps::kMarkerScroll};
  return root;
}

// Tagged "Box": a rope pushes it as it pushes loose boxes; rolling into an enemy, it kills it.
GameObject* BuildBall(const LevelProp& prop, engine::Transform* parent) {
  GameObject* object = Placed("Ball", prop, parent);
  object->SetTag("Box");
  const float radius = prop.size.x / 2;
  object->AddComponent<engine::SphereCollider>()->SetRadius(radius);
  object->AddComponent<engine::Rigidbody>()->SetMass(LevelProps::kBallMass);
  object->AddComponent<Ball>();
  Look(*object, engine::Mesh::Sphere(radius, 16, 12), 0x3d8bff);
  return object;
}

// Stacked segments that a blast knocks apart.
GameObject* BuildPole(const LevelProp& prop, engine::Transform* parent) {
  GameObject* root = Placed("Pole", prop, parent);
  root->SetTag(Explotion::Pole);
  const Vec3 segment = Vec3::Scale(prop.size, {0.3f, 1, 0.3f});
  for (int k = 0; k < kPoleSegments; ++k) {
    GameObject* part = GameObject::Create("Segment " + std::to_string(k), &root->GetTransform());
    part->GetTransform().SetLocalPosition({0, segment.y * (static_cast<float>(k) + 0.5f), 0});
    Look(*part, engine::Mesh::Box(segment), k % 2 ? 0xf4efe0 : 0xff8a2b);
  }
  root->AddComponent<AutoPhysics>();
  return root;
}

// A negative speed turns the spinner the other way round: about its down axis.
GameObject* BuildSpinner(const LevelProp& prop, engine::Transform* parent) {
  GameObject* object = Placed("Spinner", prop, parent);
  object->AddComponent<engine::BoxCollider>()->SetSize(prop.size);
  Look(*object, engine::Mesh::RoundedBox(prop.size, 0.05f), 0x9b5cff);
  if (prop.speed < 0)
    object->AddComponent<RotateThis>()->rotateSpeed = -prop.speed;
  else
    object->AddComponent<StaticRotate>()->speed = static_cast<uint8_t>(std::min(prop.speed, 255.0f));
  return object;
}

// One swing to and fro: the turn speed, as a share of the fastest, follows a cosine over the period, so
// that the prop swings as far either side of where it was placed.
engine::AnimationCurve SwayCurve() {
  constexpr float kPeriod = LevelProps::kSwayPeriod;
  constexpr float kSlope = 2 * engine::kPi / kPeriod;  // the cosine's slope where it crosses 0
  engine::AnimationCurve curve({{0, 1, 0, 0},
                                {kPeriod / 4, 0, -kSlope, -kSlope},
                                {kPeriod / 2, -1, 0, 0},
                                {kPeriod * 3 / 4, 0, kSlope, kSlope},
                                {kPeriod, 1, 0, 0}});
  curve.SetWrap(engine::AnimationCurve::Wrap::Loop);
  return curve;
}

// Swings about the vertical. Its Rotator turns by curve × speed each frame, so the speed in degrees per
// second is shared out over the game's frames.
GameObject* BuildSwayer(const LevelProp& prop, engine::Transform* parent) {
  GameObject* object = Placed("Swayer", prop, parent);
  object->AddComponent<engine::BoxCollider>()->SetSize(prop.size);
  Look(*object, engine::Mesh::RoundedBox(prop.size, 0.05f), 0x2ec4b6);
  auto* rotator = object->AddComponent<Rotator>();
  rotator->curve = SwayCurve();
  rotator->speed = prop.speed / LevelProps::kFramesPerSecond;
  return object;
}

GameObject* BuildSoundZone(const LevelProp& prop, engine::Transform* parent) {
  GameObject* object = Placed("SoundZone", prop, parent);
  auto* zone = object->AddComponent<engine::BoxCollider>();
  zone->SetSize(prop.size);
  zone->SetTrigger(true);
  object->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
  object->AddComponent<Parkor>();
  return object;
}

}  // namespace

GameObject* LevelProps::Build(const LevelProp& prop, engine::Transform* parent) {
  // The components see the fields set here from their creation on.
  engine::Engine::BuildScope scope(engine::Engine::Current());
  switch (prop.kind) {
    case LevelProp::Kind::Barrel:
      return BuildBarrel(prop, false, parent);
    case LevelProp::Kind::ProBarrel:
      return BuildBarrel(prop, true, parent);
    case LevelProp::Kind::Box:
      return BuildBox(prop, parent);
    case LevelProp::Kind::Weight:
      return BuildWeight(prop, parent);
    case LevelProp::Kind::Ball:
      return BuildBall(prop, parent);
    case LevelProp::Kind::Pole:
      return BuildPole(prop, parent);
    case LevelProp::Kind::Spinner:
      return BuildSpinner(prop, parent);
    case LevelProp::Kind::Swayer:
      return BuildSwayer(prop, parent);
    case LevelProp::Kind::SoundZone:
      return BuildSoundZone(prop, parent);
  }
  return nullptr;
}

GameObject* LevelProps::BuildAll(const LevelData& level) {
  // Blasts and the special power push only bodies whose object has a parent.
  engine::Engine::BuildScope scope(engine::Engine::Current());
  GameObject* root = GameObject::Create("Props");
  for (const LevelProp& prop : level.props) Build(prop, &root->GetTransform());
  return root;
}

}  // namespace game
