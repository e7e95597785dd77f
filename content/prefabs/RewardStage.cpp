/*
 * Builds the 3D objects of the rewards in code: a gift box that opens, a row of confetti bursts,
 * and a gun offer with a camera of its own. The builders nest plain parts under one root and
 * return that root with its showpieces inactive, so other code decides when they appear. Pieces
 * that pass through ChildIndex::Expect are found later by their position among their siblings, so
 * the order in which children are created is part of the contract. The animation likewise finds
 * its targets by object name.
 */
#include "content/prefabs/RewardStage.h"

#include <memory>
#include <string>

#include "content/prefabs/ChildIndex.h"
#include "content/prefabs/PlayerRigs.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameLayers.h"
#include "game/flow/TakeNewGun.h"
#include "game/player/RotatorD.h"
#include "game/progression/StagePaths.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Transform;
using engine::Vec3;

namespace {

// The offer is created without a parent, so this local position is also its place in the world.
constexpr Vec3 kOfferStage{0, -400, 0};
constexpr float kGiftTurnSpeed = 60;
constexpr float kGunTurnSpeed = 45;
constexpr float kOfferCameraDepth = 1.5f;
// Where the gift box stands on the stage: a little farther than the stage's centre, so that it fits
// between the panel's title and its buttons.
constexpr Vec3 kGiftSpot{0, 0.55f, 4.5f};

// The position is local to the parent, so a part moves, scales and hides together with whatever it
// hangs from.
GameObject* Part(const std::string& name, Transform& parent, Vec3 position) {
  GameObject* object = GameObject::Create(name, &parent);
  object->GetTransform().SetLocalPosition(position);
  return object;
}

// Gives the part its own material, named after the part, so recolouring one piece leaves the
// others as they are.
GameObject* Solid(const std::string& name, Transform& parent, std::shared_ptr<const Mesh> mesh, Color color,
                  Vec3 position) {
  GameObject* object = Part(name, parent, position);
  object->AddComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::Create(color, name));
  return object;
}

// Reaches only the children that exist at the time of the call, so call it once the whole tree is
// built; a child added later keeps its own layer.
void SetLayerRecursively(GameObject& object, int layer) {
  object.SetLayer(layer);
  for (Transform* child : object.GetTransform().Children())
    SetLayerRecursively(child->GetGameObject(), layer);
}

// Sets shared confetti defaults and returns the live settings, so that a caller overrides just
// what differs. The particles come in two waves, the second half as large by integer division: a
// count of 110 gives 110 at once and 55 more after 0.35 seconds.
engine::ParticleSettings& Burst(GameObject& object, Color start, Color end, int count) {
  engine::ParticleSettings& s = object.AddComponent<engine::ParticleSystem>()->Settings();
  s.duration = 1.2f;
  s.lifetime = {1.2f, 2.0f};
  s.speed = {3, 6};
  s.size = {0.1f, 0.2f};
  s.startColor = start;
  s.endColor = end;
  s.endSize = 0.6f;
  s.gravity = 0.3f;
  s.drag = 0.8f;
  s.bursts = {{0, count}, {0.35f, count / 2}};
  return s;
}

// A wall of colour behind the item with a lighter disc of glow, so that the level does not show through.
void Backdrop(Transform& parent, Vec3 position, Color wall, Color glow, float glowRadius) {
  GameObject* backdrop = Part("Backdrop", parent, position);
  Solid("Wall", backdrop->GetTransform(), Mesh::Box({120, 120, 0.2f}), wall, {});
  // The wall is 0.2 thick, so its front face lies at z -0.1. The disc is 0.05 thick and centred at
  // -0.2, which puts it wholly in front of the wall on the camera's side instead of buried in it.
  GameObject* disc =
      Solid("Glow", backdrop->GetTransform(), Mesh::Cylinder(glowRadius, 0.05f, 48), glow, {0, 0, -0.2f});
  // A cylinder stands upright by default; the quarter turn points its flat face along z, towards
  // the viewer.
  disc->GetTransform().SetLocalEulerAngles({90, 0, 0});
}

engine::AnimationClipPtr OpenClip() {
  using P = engine::AnimProperty;
  auto clip = std::make_shared<engine::AnimationClip>("open", 0.8f, false);
  // The paths start at the object that carries the Animator, the gift box, and must match the
  // names "Shell" and "Lid" given there. The lid's rotation stays at 0 until 0.15 seconds, when
  // the shell is squashed flattest at 0.85 of its height, so the lid tips back only as the box
  // springs up. The shell's last key returns to scale 1, so the open box ends at its normal size.
  clip->Keys("Shell/Lid", P::Position,
             {{0, {0, 0, 0}}, {0.15f, {0, -0.03f, 0}}, {0.45f, {0, 0.9f, -0.3f}}, {0.8f, {0, 0.5f, -0.7f}}})
      .Keys("Shell/Lid", P::Rotation,
            {{0, {0, 0, 0}}, {0.15f, {0, 0, 0}}, {0.45f, {-70, 0, 0}}, {0.8f, {-120, 0, 0}}})
      .Keys("Shell", P::Scale,
            {{0, {1, 1, 1}},
             {0.15f, {1.12f, 0.85f, 1.12f}},
             {0.35f, {0.95f, 1.08f, 0.95f}},
             {0.8f, {1, 1, 1}}});
  return clip;
}

// The gift box: a red box with a yellow ribbon and bow; the lid is its own part so that it can fly off.
GameObject* GiftBox(Transform& parent) {
  const Color red = Color::FromHex(0xff4d6d), ribbon = Color::FromHex(0xffd23f);
  GameObject* box = Part("GiftBox", parent, kGiftSpot);
  // The shell squashes and springs as the lid flies: the box itself keeps the scale the panel gives it.
  Transform& t = Part("Shell", box->GetTransform(), {})->GetTransform();
  // The box is 1.2 high and centred at 0.6, so the shell's origin lies at its base: squashing the
  // shell keeps the bottom on the pedestal. The lid's origin at 1.2 is the box's top edge.
  Solid("Box", t, Mesh::RoundedBox({1.5f, 1.2f, 1.5f}, 0.08f), red, {0, 0.6f, 0});
  // The ribbons are 0.02 larger than the box in height and depth, so they stand 0.01 proud of its
  // faces and do not flicker against them. The bands on the lid do the same.
  Solid("RibbonX", t, Mesh::Box({0.3f, 1.22f, 1.52f}), ribbon, {0, 0.6f, 0});
  Solid("RibbonZ", t, Mesh::Box({1.52f, 1.22f, 0.3f}), ribbon, {0, 0.6f, 0});
  GameObject* lid = Part("Lid", t, {0, 1.2f, 0});
  Transform& l = lid->GetTransform();
  Solid("Top", l, Mesh::RoundedBox({1.7f, 0.34f, 1.7f}, 0.08f), red, {0, 0.12f, 0});
  Solid("BandX", l, Mesh::Box({0.32f, 0.36f, 1.72f}), ribbon, {0, 0.12f, 0});
  Solid("BandZ", l, Mesh::Box({1.72f, 0.36f, 0.32f}), ribbon, {0, 0.12f, 0});
  // Two flattened spheres make the bow, mirrored by the sign of side: at x -0.26 turned by 30
  // degrees and at x 0.26 turned by -30.
  for (float side : {-1.0f, 1.0f}) {
    GameObject* loop = Solid("Bow", l, Mesh::Sphere(0.26f, 14, 10), ribbon, {side * 0.26f, 0.42f, 0});
    loop->GetTransform().SetLocalScale({1.3f, 0.8f, 0.6f});
    loop->GetTransform().SetLocalEulerAngles({0, 0, side * -30});
  }

  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("open", engine::AnimatorParameterType::Trigger);
  // A clip without keys moves nothing, so the box stays as built while it waits.
  controller->AddState("Closed", std::make_shared<engine::AnimationClip>("Closed", 1, true));
  controller->AddState("Open", OpenClip());
  // The trigger leads from Closed to Open and no transition leads back, so the controller does not
  // close the box again by itself.
  controller->AddTransition({"Closed", "Open", {{"open"}}, 0.05f, std::nullopt});
  box->AddComponent<engine::Animator>()->SetController(std::move(controller));
  // The turning acts on the box while the opening clip writes only to the shell and the lid
  // beneath it, so the two do not overwrite each other.
  box->AddComponent<RotatorD>()->rotateSpeed = kGiftTurnSpeed;
  return box;
}

}  // namespace

GameObject* RewardStage::BuildGiftItems(Transform& stage) {
  GameObject* items = Part("GiftItems", stage, {});
  Transform& t = items->GetTransform();
  // The box and then the effect come first because they are looked up by index; the backdrop and
  // pedestal follow, where they cannot shift those two.
  ChildIndex::Expect(GiftBox(t), StagePaths::kGiftBox);
  GameObject* open =
      ChildIndex::Expect(Part("OpenEffect", t, kGiftSpot + Vec3{0, 1.2f, 0}), StagePaths::kGiftOpenEffect);
  // The end colour has alpha 0, so the sparks fade out as they age. The calls below replace the
  // default speed and shape with a faster upward dome.
  engine::ParticleSettings& sparks =
      Burst(*open, Color::FromHex(0xffe14d), Color::FromHex(0xff9f1c).WithAlpha(0), 120);
  sparks.shape = engine::ParticleSettings::Shape::Hemisphere;
  sparks.speed = {4, 8};
  open->SetActive(false);
  Backdrop(t, kGiftSpot + Vec3{0, 2.2f, 20}, Color::FromHex(0x5a3fc0), Color::FromHex(0x8a6cff), 8.5f);
  // The disc is 0.3 high and centred 0.15 below the gift's spot, so its top is level with the
  // bottom of the box.
  Solid("Pedestal", t, Mesh::Cylinder(1.4f, 0.3f, 40), Color::FromHex(0xfdf8ee),
        kGiftSpot - Vec3{0, 0.15f, 0});
  // Activating the root is not enough to see it: whoever shows the gift must also raise this scale
  // from 0, which grows the box, backdrop and pedestal together.
  items->GetTransform().SetLocalScale(Vec3::Zero());
  items->SetActive(false);
  return items;
}

GameObject* RewardStage::BuildCelebration(Transform& stage) {
  GameObject* celebration = Part("Celebration", stage, {0, 3.5f, 1});
  const Color colours[kCelebrations][2] = {{Color::FromHex(0xffe14d), Color::FromHex(0xff66c4)},
                                           {Color::FromHex(0x5ee05e), Color::FromHex(0x3de0e0)},
                                           {Color::FromHex(0xff9f1c), Color::FromHex(0xa45dff)}};
  // The bursts stand side by side at x -1.5, 0 and 1.5. Each takes its row of the colour table, so
  // a further celebration needs a further row, and the k - 1 centres the line only for three.
  for (int k = 0; k < kCelebrations; ++k) {
    GameObject* burst =
        Part("Burst " + std::to_string(k), celebration->GetTransform(), {(k - 1) * 1.5f, 0, 0});
    engine::ParticleSettings& confetti = Burst(*burst, colours[k][0], colours[k][1].WithAlpha(0), 110);
    // Bright enough to glow through the picker's shade.
    confetti.additive = true;
    confetti.size = {0.18f, 0.32f};
    burst->SetActive(false);
  }
  return celebration;
}

GameObject* RewardStage::BuildNewGunOffer(int gunId) {
  GameObject* offer = GameObject::Create("TakeNewGun");
  offer->GetTransform().SetLocalPosition(kOfferStage);
  GameObject* view = ChildIndex::Expect(Part("OfferCamera", offer->GetTransform(), {0, 2.2f, -7.5f}),
                                        TakeNewGun::kOfferCamera);
  // Looking down 12 degrees from 2.2 high and 7.5 away, the line of sight passes about 0.6 above
  // the stage's centre, close to the turntable at 0.8.
  view->GetTransform().SetLocalEulerAngles({12, 0, 0});
  auto* camera = view->AddComponent<engine::Camera>();
  camera->SetClearMode(engine::Camera::Clear::SolidColor);
  camera->SetBackgroundColor(Color::FromHex(0x2b2466));
  // The camera draws this one layer alone, which is why the whole offer is moved onto it below; a
  // part left on another layer would be missing from the picture.
  camera->SetCullingMask(1u << GameLayers::kShopStage);
  camera->SetDepth(kOfferCameraDepth);
  view->SetActive(false);

  GameObject* show =
      ChildIndex::Expect(Part("OfferedGun", offer->GetTransform(), {}), TakeNewGun::kOfferedGun);
  Transform& s = show->GetTransform();
  Backdrop(s, {0, 2.5f, 20}, Color::FromHex(0x3a2f8f), Color::FromHex(0x6a58e0), 7.5f);
  Solid("Pedestal", s, Mesh::Cylinder(1.3f, 0.3f, 40), Color::FromHex(0xffd23f), {0, -0.6f, 0});
  GameObject* turntable = Part("Turntable", s, {0, 0.8f, 0});
  turntable->AddComponent<RotatorD>()->rotateSpeed = kGunTurnSpeed;
  GameObject* gun = PlayerRigs::BuildGun(gunId, &turntable->GetTransform());
  gun->GetTransform().SetLocalScale(Vec3::One() * 2.2f);
  // Sets the gun back along z, so the turntable's axis passes 0.8 ahead of the gun's own origin
  // and the gun does not swing round from its end.
  gun->GetTransform().SetLocalPosition({0, 0, -0.8f});
  GameObject* sparkle = Part("Sparkle", s, {0, 0.5f, 0});
  engine::ParticleSettings& glitter =
      Burst(*sparkle, Color::FromHex(0xfff3b0), Color::FromHex(0xffd23f).WithAlpha(0), 40);
  // Turns the one-off burst into a steady glitter: the bursts are cleared, so the count of 40
  // passed above has no effect, and 10 particles a second take their place. The slightly negative
  // gravity lets them drift upwards.
  glitter.looping = true;
  glitter.bursts.clear();
  glitter.rate = 10;
  glitter.gravity = -0.04f;
  glitter.speed = {0.3f, 0.9f};
  glitter.size = {0.05f, 0.1f};
  glitter.shapeRadius = 1.4f;
  glitter.additive = true;
  show->SetActive(false);
  // Comes after the last child is added, so that the gun and every piece of the show get the
  // layer.
  SetLayerRecursively(*offer, GameLayers::kShopStage);

  TakeNewGun* take = offer->AddComponent<TakeNewGun>();
  take->_newItemCamera = camera;
  // The lookup happens now, so the level's main camera must exist before the offer is built; if
  // none is found, the field keeps its default.
  if (GameObject* main = GameObject::FindWithTag("MainCamera"))
    take->_normalCam = main->GetComponent<engine::Camera>();
  take->GunID = gunId;
  return offer;
}

}  // namespace game
