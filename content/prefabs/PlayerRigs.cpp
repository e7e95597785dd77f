/*
 * Builds one complete player for each gun id, plus the manager and the follow camera they share.
 * Each player carries a chain of gun objects, a hero mesh, physics bodies, a walking sound and its
 * movement component, and is left inactive. A small mesh builder collects coloured primitives for
 * both the gun and the hero, then hangs them on one object as a single renderer. Drawing the gun
 * also yields the point where its muzzle object goes. The gun chain has to be made before the hero
 * and the hitbox, because the rope gun finds its parts by child index.
 */
#include "content/prefabs/PlayerRigs.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "content/art/GunStyles.h"
#include "content/prefabs/ChildIndex.h"
#include "content/sound/ClipBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/GameLayers.h"
#include "game/player/KeepUpright.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RopeGun.h"
#include "game/progression/PlayerManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;

namespace {

// Icon pixels to scene units: the longest gun ends up a little over a metre long.
constexpr float kPixel = 0.0075f;
constexpr float kGunWidth = 0.15f;
constexpr float kRounding = 0.025f;
constexpr float kRotSpeed = 6;
constexpr float kCameraDamping = 0.12f;
constexpr const char* kPlayerTag = "Player";
constexpr float kHitboxRadius = 0.4f;
constexpr float kHitboxHeight = 2.2f;

// A model built from primitives into one mesh, one sub-mesh per colour.
class Model {
 public:
  // Stores the primitive with its placement in the model's space; nothing is merged until Attach.
  // `colour` is the index of the sub-mesh it joins.
  void Add(int colour, const std::shared_ptr<const Mesh>& mesh, Vec3 position, Vec3 euler = {},
           Vec3 scale = Vec3::One()) {
    parts_.push_back({mesh, engine::Mat4::TRS(position, Quat::Euler(euler), scale), colour});
  }
  void Box(int colour, Vec3 position, Vec3 size, Vec3 euler = {}) {
    // The corner radius is a fifth of the thinnest side plus 0.005, so an arm of 0.2 x 0.2 x 0.42
    // gets 0.045.
    Add(colour, Mesh::RoundedBox(size, std::min({size.x, size.y, size.z}) * 0.2f + kRounding * 0.2f),
        position, euler);
  }
  // A cylinder of `radius` running `length` along the model's +Z.
  void TubeZ(int colour, Vec3 centre, float radius, float length, Vec3 euler = {}) {
    // Cylinders stand along Y, so the 90 degrees about X lay them along Z; `euler` is added to
    // those angles.
    Add(colour, Mesh::Cylinder(radius, length, 14), centre, euler + Vec3(90, 0, 0));
  }
  // A cylinder lying along the model's X axis: a wheel, a drum, a spool.
  void DiscX(int colour, Vec3 centre, float radius, float width) {
    Add(colour, Mesh::Cylinder(radius, width, 16), centre, {0, 0, 90});
  }
  // Material k paints the parts added with colour k, so `colours` must follow the order of the
  // enum used in the Add calls and have an entry for each of its colours.
  void Attach(GameObject& object, const std::vector<Color>& colours) const {
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (Color c : colours) materials.push_back(engine::Material::Create(c));
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(Mesh::Merge(parts_));
    renderer->SetSharedMaterials(std::move(materials));
  }

 private:
  std::vector<Mesh::Part> parts_;
};

// The order is that of the material list at the end of BuildGunModel; change both together.
enum GunColour { kBody, kAccent, kMetal, kDark, kGunColours };

Color Shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

GameObject* Child(const std::string& name, GameObject& parent, Vec3 localPosition = {}) {
  GameObject* o = GameObject::Create(name, &parent.GetTransform());
  o->GetTransform().SetLocalPosition(localPosition);
  return o;
}

// The gun's model on the recoil part, its rear grip at the part's origin and the barrel along +Z. Returns
// the muzzle's local position.
Vec3 BuildGunModel(const GunStyle& g, GameObject& recoil) {
  // Style sizes are icon pixels: a body 100 pixels long becomes 0.75 units. The barrel radius is
  // then thickened by 30%, so 4 pixels become 0.039.
  const float length = g.bodyLength * kPixel, height = g.bodyHeight * kPixel;
  const float barrel = g.barrelLength * kPixel, radius = g.barrelRadius * kPixel * 1.3f;
  // The body starts 0.12 behind the origin, which brings the grip, centred at z0 + 0.1, to within
  // 0.02 of it.
  const float z0 = -0.12f, z1 = z0 + length;
  const float barrelY = height * 0.18f;
  Model m;
  m.Box(kBody, {0, 0, (z0 + z1) / 2}, {kGunWidth, height, length});
  // The accent stripe along both sides and the grip under the rear.
  for (float side : {-1.0f, 1.0f})
    m.Box(kAccent, {side * kGunWidth / 2, -height * 0.12f, (z0 + z1) / 2 + 0.02f},
          {0.012f, 0.035f, length * 0.8f});
  m.Box(kDark, {0, -height / 2 - 0.1f, z0 + 0.1f}, {kGunWidth * 0.75f, 0.24f, 0.11f}, {-14, 0, 0});
  m.Box(kMetal, {0, -height / 2 - 0.03f, z0 + 0.27f}, {kGunWidth * 0.4f, 0.08f, 0.12f});

  // The tube is 0.04 longer than the visible barrel and starts at z1 - 0.06, inside the body, so
  // no gap shows where they meet.
  const float barrelZ = z1 - 0.04f + barrel / 2;
  m.TubeZ(kMetal, {0, barrelY, barrelZ}, radius, barrel + 0.04f);
  // The second barrel hangs a diameter plus 0.02 below the first, leaving a 0.02 gap. The returned
  // muzzle position stays on the upper one.
  if (g.twinBarrel) m.TubeZ(kMetal, {0, barrelY - 2 * radius - 0.02f, barrelZ}, radius, barrel + 0.04f);
  // Four rings spaced by a quarter of the barrel less 0.06: a barrel of 0.46 has them at 0.04,
  // 0.14, 0.24 and 0.34 beyond the body.
  if (g.coils)
    for (int k = 0; k < 4; ++k)
      m.TubeZ(kAccent, {0, barrelY, z1 + 0.04f + k * (barrel - 0.06f) / 4}, radius + 0.035f, 0.035f);

  // Stock 1 is a short block; stock 2 is a longer one with an upright plate at its end. Other
  // values add nothing.
  if (g.stock == 1)
    m.Box(kAccent, {0, -0.02f, z0 - 0.16f}, {kGunWidth * 0.8f, height * 0.85f, 0.26f}, {8, 0, 0});
  if (g.stock == 2) {
    m.Box(kAccent, {0, -0.02f, z0 - 0.22f}, {kGunWidth * 0.8f, height * 0.7f, 0.38f}, {6, 0, 0});
    m.Box(kAccent, {0, -height * 0.45f, z0 - 0.36f}, {kGunWidth * 0.8f, height * 0.8f, 0.1f});
  }
  const float magZ = z0 + length * 0.68f;
  if (g.magazine == GunStyle::Magazine::Box)
    m.Box(kDark, {0, -height / 2 - 0.12f, magZ}, {kGunWidth * 0.6f, 0.26f, 0.11f}, {12, 0, 0});
  if (g.magazine == GunStyle::Magazine::Drum)
    m.DiscX(kMetal, {0, -height / 2 - 0.07f, magZ}, 0.14f, kGunWidth * 1.1f);
  if (g.scope > 0) {
    // The scope grows with its level: level 1 is 0.31 long with a radius of 0.047, level 2 is 0.40
    // long with 0.059. Level 0 has none.
    const float scopeLength = 0.22f + g.scope * 0.09f;
    m.Box(kMetal, {0, height / 2 + 0.03f, z0 + length * 0.35f}, {0.05f, 0.06f, 0.06f});
    m.TubeZ(kDark, {0, height / 2 + 0.08f, z0 + length * 0.35f + 0.04f}, 0.035f + g.scope * 0.012f,
            scopeLength);
  }
  if (g.spool) m.DiscX(kAccent, {0, height / 2 + 0.11f, z0 + length * 0.45f}, 0.11f, kGunWidth * 1.2f);

  const float tip = z1 + barrel;
  // How far beyond the barrel's end the muzzle point lies; it stays 0.06 unless a case below
  // changes it. For the bell, the last ring is centred 0.07 out and is 0.06 long, so it ends at
  // 0.1.
  float muzzleLength = 0.06f;
  switch (g.muzzle) {
    case GunStyle::Muzzle::Hook:
      m.TubeZ(kMetal, {0, barrelY, tip + 0.03f}, radius * 1.35f, 0.06f);
      m.Box(kAccent, {0, barrelY + radius + 0.05f, tip + 0.06f}, {0.04f, 0.12f, 0.04f}, {-30, 0, 0});
      break;
    case GunStyle::Muzzle::Bell:
      m.TubeZ(kMetal, {0, barrelY, tip + 0.02f}, radius * 1.5f, 0.05f);
      m.TubeZ(kMetal, {0, barrelY, tip + 0.07f}, radius * 2.0f, 0.06f);
      muzzleLength = 0.1f;
      break;
    case GunStyle::Muzzle::Claw:
      m.TubeZ(kMetal, {0, barrelY, tip + 0.02f}, radius * 1.3f, 0.05f);
      // The sign of `side` flips both the offset and the tilt, making the two prongs mirror
      // images.
      for (float side : {-1.0f, 1.0f})
        m.Box(kAccent, {0, barrelY + side * (radius + 0.04f), tip + 0.09f}, {0.04f, 0.04f, 0.16f},
              {side * 28, 0, 0});
      muzzleLength = 0.14f;
      break;
    case GunStyle::Muzzle::Arrow:
      // Turned by 45 degrees, the square plate stands on a corner, so another corner points
      // forward.
      m.Box(kAccent, {0, barrelY, tip + 0.06f}, {0.03f, 0.14f, 0.14f}, {45, 0, 0});
      muzzleLength = 0.13f;
      break;
  }
  const Color body = Color::FromHex(g.body), accent = Color::FromHex(g.accent),
              metal = Color::FromHex(g.metal);
  m.Attach(recoil, {body, accent, metal, Shade(body, 0.35f)});
  // Local to `recoil`. BuildPlayer can use it under the barrel object because that sits at the
  // recoil part's origin.
  return {0, barrelY, tip + muzzleLength};
}

// Same rule as for the gun: the order matches the colour list passed to Attach in BuildHero.
enum HeroColour { kSkin, kShirt, kPants, kHair, kEyes, kCap, kHeroColours };

// The hero, facing +Z with the gun in both hands at chest height; its cap takes the gun's accent colour.
void BuildHero(GameObject& root, const GunStyle& g) {
  // The origin is on the ground between the feet: the legs are 0.84 tall and centred at 0.42. The
  // cap tops out at 2.12, within the 2.2 of the player's capsule.
  Model m;
  for (float side : {-1.0f, 1.0f}) {
    m.Box(kPants, {side * 0.17f, 0.42f, 0}, {0.26f, 0.84f, 0.3f});
    m.Box(kHair, {side * 0.17f, 0.06f, 0.05f}, {0.28f, 0.14f, 0.4f});
  }
  m.Box(kShirt, {0, 1.15f, 0}, {0.7f, 0.72f, 0.42f});
  m.Box(kPants, {0, 0.82f, 0}, {0.72f, 0.1f, 0.44f});
  m.Box(kSkin, {0, 1.78f, 0.02f}, {0.52f, 0.5f, 0.48f});
  m.Box(kHair, {0, 2.02f, -0.03f}, {0.56f, 0.14f, 0.5f});
  m.Box(kCap, {0, 2.06f, 0.03f}, {0.58f, 0.12f, 0.5f});
  m.Box(kCap, {0, 2.0f, 0.32f}, {0.5f, 0.05f, 0.2f});
  for (float side : {-1.0f, 1.0f}) m.Box(kEyes, {side * 0.12f, 1.82f, 0.26f}, {0.07f, 0.1f, 0.03f});
  // Arms reach forward to the gun held at the right shoulder: the right hand on the grip, the left one
  // under the barrel.
  m.Box(kShirt, {0.44f, 1.3f, 0.1f}, {0.2f, 0.2f, 0.42f}, {12, 0, 0});
  // Yawed by 40 degrees so that the left arm crosses the chest to the gun on the right.
  m.Box(kShirt, {-0.12f, 1.28f, 0.26f}, {0.2f, 0.2f, 0.7f}, {8, 40, 0});
  m.Box(kSkin, {0.45f, 1.2f, 0.32f}, {0.16f, 0.16f, 0.16f});
  m.Box(kSkin, {0.24f, 1.24f, 0.56f}, {0.16f, 0.16f, 0.16f});
  GameObject* model = Child("Hero", root);
  m.Attach(*model, {Color::FromHex(0xffc9a0), Color::FromHex(0x2f6fdc), Color::FromHex(0x2b3247),
                    Color::FromHex(0x4a2f22), Color::FromHex(0x1d2030), Color::FromHex(g.accent)});
}

// Throws for an id outside 0 to kCount - 1, before the cast could turn a negative id into a huge
// index. `what` opens the error message and tells which builder was asked.
const GunStyle& StyleOf(int gunId, const char* what) {
  if (gunId < 0 || gunId >= PlayerRigs::kCount)
    throw std::out_of_range(std::string(what) + " " + std::to_string(gunId) + ": gun ids run from 0 to " +
                            std::to_string(PlayerRigs::kCount - 1));
  return kGunStyles[static_cast<size_t>(gunId)];
}

}  // namespace

Vec3 PlayerRigs::BuildGunModel(int gunId, GameObject& object) {
  // The qualifier picks the free function above; unqualified, the name would find this member
  // instead.
  return game::BuildGunModel(StyleOf(gunId, "gun model"), object);
}

// A gun to look at only: it gets the mesh but no rope gun, sound or muzzle object, so the returned
// muzzle position is dropped.
GameObject* PlayerRigs::BuildGun(int gunId, engine::Transform* parent) {
  StyleOf(gunId, "gun model");  // refuse a bad id before anything is made
  GameObject* gun = GameObject::Create("Gun " + std::to_string(gunId), parent);
  BuildGunModel(gunId, *gun);
  return gun;
}

GameObject* PlayerRigs::BuildPlayer(int gunId, const Links& links, engine::Transform* parent) {
  // Looked up first, so that a bad id throws before any object exists.
  const GunStyle& style = StyleOf(gunId, "player rig");
  GameObject* player = GameObject::Create("Player " + std::to_string(gunId), parent);
  player->SetTag(kPlayerTag);
  player->SetLayer(GameLayers::kPlayer);

  // The gun comes first: the rope gun sits on the player's first child.
  GameObject* gun =
      ChildIndex::Expect(Child("RopeGun", *player, {0.45f, kGunHeight, 0.3f}), RopeGun::kPlayerChild);
  GameObject* recoil = ChildIndex::Expect(Child("Recoil", *gun), RopeGun::kRecoil);
  GameObject* barrel = ChildIndex::Expect(Child("Barrel", *recoil), RopeGun::kBarrel);
  // One call does two jobs: it puts the gun's mesh on the recoil part and gives the muzzle object
  // its position. The chain is RopeGun, Recoil, Barrel, Muzzle, each checked against the index the
  // rope gun uses.
  ChildIndex::Expect(Child("Muzzle", *barrel, game::BuildGunModel(style, *recoil)), RopeGun::kMuzzle);
  auto* shotSound = gun->AddComponent<engine::AudioSource>();
  const auto& shots = ClipBank::Shared().GunShots();
  // Guns beyond the number of clips start over: with 5 clips, gun 7 takes clip 2. The list must
  // not be empty, since its size is the divisor.
  shotSound->SetClip(shots.at(static_cast<size_t>(gunId) % shots.size()));
  shotSound->SetPlayOnAwake(false);
  // Starts disabled; nothing in this builder enables it.
  gun->AddComponent<RopeGun>()->SetEnabled(false);

  BuildHero(*player, style);

  auto* body = player->AddComponent<engine::Rigidbody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  auto* capsule = player->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(2.2f);
  // Half the height, so the capsule's bottom is at the player's origin, level with the hero's
  // soles.
  capsule->SetCenter({0, 1.1f, 0});

  // What enemies bump into and touch: a standing capsule that does not pitch with the player's aim (the
  // player's own collider, which does, would lie down behind it when an enemy comes close).
  GameObject* hitbox = Child("Hitbox", *player);
  // Shares the player's tag and layer, so that a check on either treats a touch on the hitbox as
  // one on the player.
  hitbox->SetTag(kPlayerTag);
  hitbox->SetLayer(GameLayers::kPlayer);
  // A body of its own keeps this collider apart from the player's body, which pitches with the
  // aim.
  auto* hitboxBody = hitbox->AddComponent<engine::Rigidbody>();
  hitboxBody->SetKinematic(true);
  hitboxBody->SetUseGravity(false);
  auto* hitboxShape = hitbox->AddComponent<engine::CapsuleCollider>();
  hitboxShape->SetRadius(kHitboxRadius);
  hitboxShape->SetHeight(kHitboxHeight);
  hitboxShape->SetCenter({0, kHitboxHeight / 2, 0});
  hitbox->AddComponent<KeepUpright>();

  auto* walking = player->AddComponent<engine::AudioSource>();
  walking->SetClip(ClipBank::Shared().WalkingLoop());
  walking->SetLoop(true);
  // The loop plays from the moment the player wakes but stays silent until its volume is raised.
  walking->SetVolume(0);
  walking->SetPlayOnAwake(true);

  auto* movement = player->AddComponent<PlayerMovement>();
  movement->wayPointParent = links.wayPointParent;
  movement->_enemyParent = links.enemyParent;
  movement->look = true;
  movement->rotSpeed = kRotSpeed;
  movement->groundLayer = GameLayers::GroundMask();

  // Left inactive for the caller to switch on; Build places all the players at the same spot.
  player->SetActive(false);
  return player;
}

PlayerManager* PlayerRigs::Build(const Links& links) {
  GameObject* players = GameObject::Create("Players");
  // The start position and heading go on the parent; the players keep a zero local offset, so they
  // all inherit them. The heading is in degrees about the vertical.
  players->GetTransform().SetPosition(links.start);
  players->GetTransform().SetRotation(Quat::Euler(0, links.startHeading, 0));
  // Made in id order, ahead of the manager, so the player for gun k is child k.
  for (int id = 0; id < kCount; ++id) BuildPlayer(id, links, &players->GetTransform());
  auto* manager = players->AddComponent<PlayerManager>();

  // The camera has no parent, so it does not turn or move with the players' root; the manager
  // receives it below.
  auto* camera = GameObject::Create("GamePlayCamera")->AddComponent<engine::VirtualCamera>();
  camera->SetFollowOffset(kCameraOffset);
  camera->SetLookAtOffset(kCameraLookAhead);
  camera->SetDamping(kCameraDamping);
  manager->GamePlayCamera = camera;
  return manager;
}

}  // namespace game
