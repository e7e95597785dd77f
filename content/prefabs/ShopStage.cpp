/*
 * Builds the small showroom in which the shop displays its goods: one preview for each gun, one
 * rope preview on a running rope simulation, and a wall with a pedestal behind them. Everything is
 * arranged around the same preview centre, so showing an item comes down to activating the right
 * child. The shop finds those children by index, which fixes the order of creation. The rope hangs
 * between two kinematic pieces that scripts move, and the simulation follows them. The particle
 * effect for upgrades is tuned here too, on an object that already exists.
 */
#include "content/prefabs/ShopStage.h"

#include <cmath>
#include <string>

#include "content/prefabs/ChildIndex.h"
#include "content/prefabs/PlayerRigs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ChainRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RopeRenderer.h"
#include "engine/rope/ParticleAttachment.h"
#include "engine/rope/Rope.h"
#include "game/progression/RopeShop3DAnimateController.h"
#include "game/progression/RopeShop3DController.h"
#include "game/progression/StagePaths.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Vec3;

namespace {

constexpr int kGuns = PlayerRigs::kCount;
constexpr float kGunScale = 1.9f;
// Side on, barrel to the right, turned a little towards the camera and tipped up.
constexpr Vec3 kGunPose{-6, 102, -10};
constexpr float kRopeLength = 1.8f;
constexpr float kOrbitRadius = 0.85f;
// At 4 degrees a step the knot completes a circle in 90 steps.
constexpr float kOrbitSpeed = 4;  // degrees per physics step
constexpr Vec3 kPreviewCentre = ShopStage::kPreviewCentre;

GameObject* Child(const std::string& name, GameObject& parent, Vec3 position = {}) {
  GameObject* object = GameObject::Create(name, &parent.GetTransform());
  object->GetTransform().SetLocalPosition(position);
  return object;
}

// A soft glow from the middle out to the edges: the showroom wall behind the previews.
std::shared_ptr<const engine::Image> GlowPicture() {
  constexpr int kSize = 128;
  auto picture = std::make_shared<engine::Image>(kSize, kSize);
  const Color inner = Color::FromHex(0xdff1ff), outer = Color::FromHex(0x2a5fc4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Offsets from the middle of the glow, measured at pixel centres as fractions of the
      // picture. The 0.42 moves the glow off the vertical centre.
      const float dx = (x + 0.5f) / kSize - 0.5f, dy = (y + 0.5f) / kSize - 0.42f;
      // The outer colour is reached at a distance of about 0.53 (1 / 1.9). The clamp matters in
      // the corners, where the product passes 1 and the curve below would bend back towards the
      // inner colour: 1.2 would give 0.86.
      const float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 1.9f);
      // A smoothstep: 0 stays 0, 0.5 gives 0.5 and 1 stays 1, with a level slope at both ends so
      // that no edge shows where the glow stops.
      const float k = t * t * (3 - 2 * t);
      picture->SetPixel(x, y, Color::Lerp(inner, outer, k));
    }
  return picture;
}

void BuildBackdrop(GameObject& parent) {
  GameObject* wall = Child("Backdrop", parent, kPreviewCentre + Vec3{0, -0.8f, 4.5f});
  // The plane lies flat by default; this turn stands it upright behind the previews. Its white
  // material leaves the picture's colours unchanged.
  wall->GetTransform().SetLocalEulerAngles({-90, 0, 0});
  auto wallMaterial = Material::Create(Color::White(), "ShopBackdrop");
  wallMaterial->SetMainTexture(GlowPicture());
  wall->AddComponent<engine::MeshRenderer>(Mesh::Plane({12, 12}), wallMaterial);

  GameObject* pedestal = Child("Pedestal", parent, kPreviewCentre + Vec3{0, -0.95f, 0.5f});
  pedestal->AddComponent<engine::MeshRenderer>(Mesh::Cylinder(1.35f, 0.22f, 40),
                                               Material::Create(Color::FromHex(0xffffff), "Pedestal"));
  // The rim is 0.1 wider than the pedestal and hangs from it. It reaches from 0.20 to 0.08 below
  // the pedestal's centre, overlapping the pedestal's lowest 0.03 so that no gap shows.
  GameObject* rim = Child("Rim", *pedestal, {0, -0.14f, 0});
  rim->AddComponent<engine::MeshRenderer>(Mesh::Cylinder(1.45f, 0.12f, 40),
                                          Material::Create(Color::FromHex(0xffb43a), "PedestalRim"));
}

void BuildGunPreviews(GameObject& parent) {
  // All guns are built up front and left inactive, in the order of their ids, so a preview's child
  // index is its gun id.
  for (int id = 0; id < kGuns; ++id) {
    GameObject* preview = Child("Gun " + std::to_string(id), parent, kPreviewCentre + Vec3{0, 0.3f, 0});
    preview->GetTransform().SetLocalEulerAngles(kGunPose);
    preview->GetTransform().SetLocalScale(Vec3::One() * kGunScale);
    // The model's grip sits at its origin: shift it so that the gun turns about its middle.
    GameObject* model = Child("Model", *preview);
    const Vec3 muzzle = PlayerRigs::BuildGunModel(id, *model);
    // Lowers the model by the muzzle's height and draws it back by 0.45 of the muzzle's distance:
    // a muzzle at z 1 gives -0.45. The shift is made on the inner object, in unscaled units, so
    // the preview itself can be turned freely; its scale then enlarges the shift along with the
    // gun.
    model->GetTransform().SetLocalPosition({0, -muzzle.y, -muzzle.z * 0.45f});
    preview->SetActive(false);
  }
}

// Scripts set the place of these pieces; being kinematic and without gravity, they are not pushed
// or pulled down by the physics or the rope.
GameObject* KinematicPiece(const std::string& name, GameObject& parent, Vec3 position) {
  GameObject* piece = Child(name, parent, position);
  auto* body = piece->AddComponent<engine::Rigidbody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  return piece;
}

// Children: the rope (its chain renderer's two link templates carry the rope's colour), the ring it hangs
// from, bobbing slowly, the centre the knot circles, bobbing quickly, and the knot at the rope's end.
void BuildRopePreview(GameObject& parent) {
  GameObject* showcase =
      ChildIndex::Expect(Child("RopeShowcase", parent, kPreviewCentre), StagePaths::kRopePreview);
  const Vec3 ringAt{0, 0.85f, 0}, centreAt{0, -0.4f, 0};

  // The rope has to be at its expected index beneath the showcase, as does the knot further down;
  // the ring and the orbit centre lie between them, so adding a piece earlier would move the knot.
  GameObject* rope = ChildIndex::Expect(Child("Rope", *showcase, ringAt), StagePaths::kPreviewRope);
  rope->GetTransform().SetLocalEulerAngles({90, 0, 0});  // laid out downwards
  auto* simulation = rope->AddComponent<engine::Rope>();
  simulation->SetLength(kRopeLength);
  simulation->SetResolution(10);
  simulation->SetDamping(1.5f);
  simulation->SetSubsteps(2);
  simulation->SetIterations(4);
  simulation->SetCollisions(false);
  const auto linkMaterial = Material::Create(Color::White(), "ShopRopeLink");
  auto* chain = rope->AddComponent<engine::ChainRenderer>();
  std::vector<GameObject*> links;
  for (int k = 0; k < 2; ++k) {
    GameObject* link = Child("Link " + std::to_string(k), *rope);
    // The first link uses the same material as the rope renderer below, while the second has one
    // of its own, so recolouring the rope has to reach both links.
    link->AddComponent<engine::MeshRenderer>(
        Mesh::RoundedBox({0.2f, 0.07f, 0.26f}, 0.03f),
        k == 0 ? linkMaterial : Material::Create(Color::White(), "ShopRopeLink"));
    // The links are only patterns for the chain renderer, so they are not drawn themselves.
    link->SetActive(false);
    links.push_back(link);
  }
  chain->SetLinkTemplates(links);
  chain->SetLinkSpacing(0.2f);
  rope->AddComponent<engine::RopeRenderer>(linkMaterial, 0.06f);

  GameObject* ring = KinematicPiece("Ring", *showcase, ringAt);
  ring->AddComponent<engine::MeshRenderer>(Mesh::Cylinder(0.2f, 0.12f, 24),
                                           Material::Create(Color::FromHex(0x9aa7b8), "ShopRopeRing"));
  ring->AddComponent<RopeShop3DAnimateController>()->Center = true;

  // Has no mesh: it is an invisible point that bobs and carries the knot's orbit with it.
  GameObject* centre = KinematicPiece("OrbitCentre", *showcase, centreAt);
  centre->AddComponent<RopeShop3DAnimateController>()->Center = false;

  GameObject* knot = ChildIndex::Expect(
      KinematicPiece("Knot", *showcase, centreAt + Vec3{kOrbitRadius, 0, 0}), StagePaths::kPreviewKnot);
  knot->AddComponent<engine::MeshRenderer>(Mesh::RoundedBox(Vec3::One() * 0.34f, 0.08f, 2),
                                           Material::Create(Color::White(), "ShopRopeKnot"));
  auto* orbit = knot->AddComponent<RopeShop3DController>();
  orbit->orbitSpeed = kOrbitSpeed;
  orbit->centerOfOrbit = centre;

  // Two attachments pin the rope's ends: particle 0, the first, to the ring and particle -1, the
  // last, to the knot. The particles between them are left to the simulation.
  auto* top = rope->AddComponent<engine::ParticleAttachment>();
  top->SetTarget(&ring->GetTransform());
  top->SetParticles(0);
  auto* end = rope->AddComponent<engine::ParticleAttachment>();
  end->SetTarget(&knot->GetTransform());
  end->SetParticles(-1);
}

}  // namespace

void ShopStage::BuildPreviews(GameObject& previewParent) {
  // The gun and rope parents are created before the backdrop because both are looked up by index.
  BuildGunPreviews(ChildIndex::Expect(*Child("GunPreviews", previewParent), StagePaths::kGunPreviews));
  GameObject* ropes = ChildIndex::Expect(Child("RopePreview", previewParent), StagePaths::kRopePreviewParent);
  BuildRopePreview(*ropes);
  ropes->SetActive(false);  // the ropes tab shows it
  BuildBackdrop(previewParent);
  // The whole showroom starts hidden, so a single preview appears only when this parent is active
  // as well.
  previewParent.SetActive(false);
}

// The object must already carry a ParticleSystem, since its settings are changed without a check.
// Its local position and rotation are overwritten.
void ShopStage::SetUpUpgradeEffect(GameObject& effect) {
  effect.GetTransform().SetLocalPosition(kPreviewCentre);
  // Turns the cone's axis from forward to straight up.
  effect.GetTransform().SetLocalEulerAngles({-90, 0, 0});
  engine::ParticleSettings& sparks = effect.GetComponent<engine::ParticleSystem>()->Settings();
  // Activating the object does not start the sparks; they have to be played explicitly for each
  // upgrade.
  sparks.playOnEnable = false;
  sparks.duration = 0.6f;
  sparks.lifetime = {0.8f, 1.3f};
  sparks.speed = {3, 6.5f};
  sparks.size = {0.16f, 0.3f};
  sparks.startColor = Color::FromHex(0xffc21a);
  sparks.endColor = Color::FromHex(0xff6a00).WithAlpha(0.2f);
  sparks.endSize = 0.35f;
  sparks.gravity = 0.5f;
  sparks.drag = 1.1f;
  // Two waves, 130 sparks in all, both well within the duration of 0.6 seconds.
  sparks.bursts = {{0, 80}, {0.15f, 50}};
  sparks.shape = engine::ParticleSettings::Shape::Cone;
  sparks.coneAngle = 75;
}

}  // namespace game
