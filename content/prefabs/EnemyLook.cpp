/*
 * Builds enemy body parts, a ring of stun stars and hand weapons out of colored boxes. Dress asks
 * LookOf for a part's look; on the first request BuildPart picks a shape function, which adds
 * boxes to a model, and Finish turns them into a mesh with the kind's materials. Boxes name their
 * color by Slot, so one shape can serve several kinds. The shape functions place boxes around the
 * part's center, mostly in fractions of its size. Finished looks stay in function statics, and
 * later objects share their meshes and materials.
 */
#include "content/prefabs/EnemyLook.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "content/art/BoxModel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/enemies/EnemyBody.h"

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;

namespace game {

namespace {

using P = EnemyBody;

// Material slots of a kind.
enum Slot { kSkin, kShirt, kPants, kBoots, kDark, kWhite, kAccent, kGem, kSlotCount };

// Indexed by Slot, so the colors of a palette must be listed in the order of that enum.
struct Palette {
  Color colors[kSlotCount];
};

// The grunt's colors stand after the switch, where they also serve a value that no case names.
Palette PaletteOf(EnemyKind kind) {
  const Color white = Color::FromHex(0xf7f5ee), dark = Color::FromHex(0x23212a);
  switch (kind) {
    case EnemyKind::Heavy:
      return {{Color::FromHex(0xd9a27a), Color::FromHex(0x7b4fd6), Color::FromHex(0x2e3140),
               Color::FromHex(0x2a2420), dark, white, Color::FromHex(0x9aa2ad), Color::FromHex(0xe0483e)}};
    case EnemyKind::Skeleton:
      // Skin, shirt and trousers are all bone; "dark" fills the hollows between the bones.
      return {{Color::FromHex(0xeee6cf), Color::FromHex(0xeee6cf), Color::FromHex(0xe3d9bd),
               Color::FromHex(0xd6cba9), Color::FromHex(0x3a3640), white, Color::FromHex(0xb8ad8c),
               Color::FromHex(0xff4a2a)}};
    case EnemyKind::Boss:
      return {{Color::FromHex(0xe8b48e), Color::FromHex(0x2c2c3c), Color::FromHex(0x7a1f2e),
               Color::FromHex(0x1e1a18), dark, white, Color::FromHex(0xf5c23c), Color::FromHex(0xe0303a)}};
    case EnemyKind::Grunt:
      break;
  }
  return {{Color::FromHex(0xf2c29b), Color::FromHex(0xe2483c), Color::FromHex(0x33405e),
           Color::FromHex(0x3b2a22), dark, white, Color::FromHex(0xf0c040), Color::FromHex(0x2a9df4)}};
}

using Model = BoxModel;

Quat Roll(float degrees) {
  return Quat::Euler(0, 0, degrees);
}

// Coordinates are fractions of the head's size from its center, with +Z as the front. The skeleton
// gets hollows and teeth and leaves early; the other kinds share eyes, brows, nose and mouth.
void Face(Model& m, Vec3 h, EnemyKind kind) {
  const float front = h.z / 2;
  // Grows with the head: a width of 0.38 gives 0.04, a width of 0.76 gives 0.08. Pieces centered
  // on the front surface stand out by half of this.
  const float d = 0.04f * h.x / 0.38f;  // depth of the face's pieces
  if (kind == EnemyKind::Skeleton) {
    for (float side : {1.0f, -1.0f}) {
      m.Box({0.26f * h.x, 0.28f * h.y, d}, {side * 0.21f * h.x, 0.05f * h.y, front}, kDark);
      // The small step forward lifts the glint out of the socket's front face. Two faces in the
      // same plane would flicker.
      m.Box({0.07f * h.x, 0.08f * h.y, d}, {side * 0.2f * h.x, 0.03f * h.y, front + 0.012f}, kGem);
    }
    m.Box({0.1f * h.x, 0.12f * h.y, d}, {0, -0.14f * h.y, front}, kDark);
    m.Box({0.46f * h.x, 0.14f * h.y, d}, {0, -0.32f * h.y, front}, kDark);
    // Four teeth centered on the mouth, at -0.165, -0.055, 0.055 and 0.165 of the width. Each is
    // 0.08 wide, which leaves dark gaps of 0.03.
    for (int t = 0; t < 4; ++t)
      m.Box({0.08f * h.x, 0.1f * h.y, d}, {(-0.165f + 0.11f * t) * h.x, -0.32f * h.y, front + 0.008f}, kSkin,
            Quat::Identity(), false);
    return;
  }
  for (float side : {1.0f, -1.0f}) {
    m.Box({0.22f * h.x, 0.26f * h.y, d}, {side * 0.21f * h.x, 0.06f * h.y, front}, kWhite);
    m.Box({0.11f * h.x, 0.15f * h.y, d}, {side * 0.18f * h.x, 0.03f * h.y, front + 0.012f}, kDark);
    // Brows low at the middle: an angry look.
    m.Box({0.3f * h.x, 0.07f * h.y, d}, {side * 0.21f * h.x, 0.27f * h.y, front + 0.01f}, kDark,
          Roll(side * 16));
  }
  // Twice as deep as the other pieces, so the nose stands out: with d = 0.04 it reaches 0.05 past
  // the face, the whites of the eyes only 0.02.
  m.Box({0.12f * h.x, 0.14f * h.y, 2 * d}, {0, -0.09f * h.y, front + 0.01f}, kSkin);
  m.Box({0.38f * h.x, 0.07f * h.y, d}, {0, -0.29f * h.y, front}, kDark);
  // A moustache between nose and mouth. Each half is 0.2 wide and centered 0.1 from the middle, so
  // the two meet there.
  if (kind == EnemyKind::Boss)
    for (float side : {1.0f, -1.0f})
      m.Box({0.2f * h.x, 0.07f * h.y, d}, {side * 0.1f * h.x, -0.19f * h.y, front + 0.012f}, kDark,
            Roll(side * 12));
}

void Head(Model& m, Vec3 h, EnemyKind kind) {
  m.Box(h, {}, kSkin);
  Face(m, h, kind);
  const float top = h.y / 2;
  if (kind == EnemyKind::Heavy) {
    // The helmet is wider and deeper than the head, so the skull doesn't show through. It reaches
    // from 0.28 of the head's height below the top to 0.12 above it.
    m.Box({h.x * 1.1f, 0.4f * h.y, h.z * 1.1f}, {0, top - 0.08f * h.y, 0}, kAccent);
    // The brim runs from 0.45 to 0.59 of the depth, past the helmet's front at 0.55.
    m.Box({h.x * 1.14f, 0.08f * h.y, 0.14f * h.z}, {0, top - 0.26f * h.y, h.z * 0.52f}, kAccent);
  } else if (kind == EnemyKind::Boss) {
    // The crown's band sits slightly outside the head and covers its upper edge, from 0.05 of the
    // height below the top to 0.15 above.
    const Vec3 band{h.x * 1.06f, 0.2f * h.y, h.z * 1.06f};
    m.Box(band, {0, top + 0.05f * h.y, 0}, kAccent);
    // Five points round the band: three in front, one at each back corner.
    const Vec3 spike{0.16f * h.x, 0.2f * h.y, 0.16f * h.x};
    const float spikeY = top + 0.2f * h.y;
    // Tilted by 45 degrees so that the boxes show edges and corners at the top, like points,
    // instead of flat lids.
    const Quat turned = Quat::Euler(0, 45, 45);
    for (float x : {-0.38f, 0.0f, 0.38f}) m.Box(spike, {x * h.x, spikeY, 0.44f * h.z}, kAccent, turned);
    for (float x : {-0.38f, 0.38f}) m.Box(spike, {x * h.x, spikeY, -0.44f * h.z}, kAccent, turned);
    // Centered at 0.54 of the depth, just in front of the band's face at 0.53, so the gem isn't
    // buried.
    m.Box({0.12f * h.x, 0.1f * h.y, 0.03f}, {0, top + 0.05f * h.y, 0.54f * h.z}, kGem);
  }
}

void Torso(Model& m, Vec3 s, EnemyKind kind) {
  if (kind == EnemyKind::Skeleton) {
    // A dark core narrower than the ribs, so the gaps between them look hollow.
    m.Box({s.x * 0.8f, s.y * 0.96f, s.z * 0.8f}, {}, kDark);
    // The spine reaches back to 0.53 of the depth, behind the ribs, which end at 0.43.
    m.Box({0.12f * s.x, s.y, 0.5f * s.z}, {0, 0, -0.28f * s.z}, kShirt);
    // Four ribs at heights 0.32, 0.12, -0.08 and -0.28, each 0.1 thick with a gap of the same size
    // below it.
    for (int r = 0; r < 4; ++r)
      m.Box({s.x, 0.1f * s.y, s.z * 0.9f}, {0, (0.32f - 0.2f * r) * s.y, 0.02f * s.z}, kShirt);
    return;
  }
  m.Box(s, {}, kShirt);
  if (kind == EnemyKind::Heavy) {
    // Two straps, a little taller and deeper than the torso so that they show on the front, back,
    // top and bottom.
    for (float side : {1.0f, -1.0f})
      m.Box({0.16f * s.x, s.y * 1.02f, s.z * 1.06f}, {side * 0.24f * s.x, 0, 0}, kDark);
  } else if (kind == EnemyKind::Boss) {
    // The strip's front lies at 0.52 of the depth, just past the shirt's surface at 0.5.
    m.Box({0.18f * s.x, s.y * 1.01f, 0.1f * s.z}, {0, 0, 0.47f * s.z}, kAccent, Quat::Identity(), false);
    for (float side : {1.0f, -1.0f})
      m.Box({0.34f * s.x, 0.14f * s.y, s.z * 1.12f}, {side * 0.36f * s.x, 0.45f * s.y, 0}, kAccent);
  } else {
    // A pale collar and a bright badge.
    m.Box({0.5f * s.x, 0.1f * s.y, s.z * 1.04f}, {0, 0.46f * s.y, 0}, kDark);
    m.Box({0.18f * s.x, 0.16f * s.y, 0.06f * s.z}, {0.2f * s.x, 0.18f * s.y, 0.5f * s.z}, kGem);
  }
}

void Pelvis(Model& m, Vec3 s, EnemyKind kind) {
  if (kind == EnemyKind::Skeleton) {
    m.Box({s.x, s.y * 0.7f, s.z * 0.8f}, {}, kPants);
    return;
  }
  m.Box(s, {}, kPants);
  // The belt is 4 percent larger than the hips all round; the buckle's center lies on the belt's
  // front face, so half of it stands out.
  m.Box({s.x * 1.04f, 0.34f * s.y, s.z * 1.04f}, {0, 0.32f * s.y, 0}, kDark);
  m.Box({0.22f * s.x, 0.3f * s.y, 0.06f * s.z}, {0, 0.32f * s.y, 0.52f * s.z}, kAccent, Quat::Identity(),
        false);
}

// The caller picks the slot, which is how sleeves, bare skin and gloves share one shape. A
// skeleton's limb is a thin shaft with a full-width knob whose top is flush with the upper end:
// 0.38 + 0.12 = 0.5.
void Limb(Model& m, Vec3 s, Slot slot, EnemyKind kind) {
  if (kind == EnemyKind::Skeleton) {
    m.Box({s.x * 0.6f, s.y, s.z * 0.6f}, {}, slot);
    m.Box({s.x, 0.24f * s.y, s.z}, {0, 0.38f * s.y, 0}, slot);
    return;
  }
  m.Box(s, {}, slot);
}

void Foot(Model& m, Vec3 s, EnemyKind kind) {
  m.Box(s, {}, kBoots);
  // The sole reaches 0.51 of the height below the center, a hair lower than the boot, so it also
  // covers the underside. Skeleton feet stay plain bone.
  if (kind != EnemyKind::Skeleton) m.Box({s.x * 1.04f, 0.3f * s.y, s.z * 1.02f}, {0, -0.36f * s.y, 0}, kDark);
}

void BuildPart(Model& m, int part, Vec3 size, EnemyKind kind) {
  switch (part) {
    case P::kRoot:
      return Pelvis(m, size, kind);
    case P::kBody:
      return Torso(m, size, kind);
    case P::kHead:
      return Head(m, size, kind);
    case P::kUpperRightArm:
    case P::kUpperLeftArm:
      return Limb(m, size, kShirt, kind);
    case P::kLowerRightArm:
    case P::kLowerLeftArm:
      // The boss wears long sleeves; the forearms of the other kinds take the skin color.
      return Limb(m, size, kind == EnemyKind::Boss ? kShirt : kSkin, kind);
    case P::kRightHand:
    case P::kLeftHand:
      // The heavy's hands are dark, as if gloved.
      return Limb(m, size, kind == EnemyKind::Heavy ? kDark : kSkin, kind);
    case P::kUpperRightLeg:
    case P::kUpperLeftLeg:
    case P::kLowerRightLeg:
    case P::kLowerLeftLeg:
      return Limb(m, size, kPants, kind);
    case P::kRightFoot:
    case P::kLeftFoot:
      return Foot(m, size, kind);
    // A part number not listed above leaves the model without boxes.
    default:
      return;
  }
}

// A mesh and the materials that Finish returned with it. They belong together, so don't combine
// those of two models.
struct PartLook {
  std::shared_ptr<const Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
};

// Made once for each kind and pushed in Slot order, so a box's slot finds its color by position.
// The objects share these materials, so changing one recolors all that use it. The returned
// reference stays valid because a map doesn't move its entries when it grows.
const std::vector<std::shared_ptr<Material>>& MaterialsOf(EnemyKind kind) {
  static std::map<EnemyKind, std::vector<std::shared_ptr<Material>>> cache;
  auto [it, fresh] = cache.try_emplace(kind);
  if (fresh) {
    const Palette palette = PaletteOf(kind);
    for (const Color& c : palette.colors) it->second.push_back(Material::Create(c, "Enemy"));
  }
  return it->second;
}

// The key holds only kind and part: the first call's size shapes the mesh, and later sizes are
// ignored. Callers must therefore pass the same size for the same kind and part.
const PartLook& LookOf(int part, Vec3 size, EnemyKind kind) {
  static std::map<std::pair<EnemyKind, int>, PartLook> cache;
  auto [it, fresh] = cache.try_emplace({kind, part});
  if (fresh) {
    Model model;
    BuildPart(model, part, size, kind);
    auto [mesh, materials] = model.Finish(MaterialsOf(kind));
    it->second = {std::move(mesh), std::move(materials)};
  }
  return it->second;
}

}  // namespace

// Returns the new renderer so that the caller can adjust it. It doesn't look for an existing one,
// so dress an object once.
engine::MeshRenderer* EnemyLook::Dress(engine::GameObject& object, int part, Vec3 size, EnemyKind kind) {
  const PartLook& look = LookOf(part, size, kind);
  auto* renderer = object.AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(look.mesh);
  renderer->SetSharedMaterials(look.materials);
  return renderer;
}

engine::GameObject* EnemyLook::BuildStunEffect(engine::Transform& parent, float scale) {
  static const PartLook stars = [] {
    Model model;
    constexpr int kStars = 5;
    // Five stars 72 degrees apart on a circle of radius 0.24, the odd ones raised by 0.02. Star 1,
    // for example, lies at about x 0.07, z 0.23.
    for (int i = 0; i < kStars; ++i) {
      const float a = 2 * engine::kPi * i / kStars;
      model.Box(Vec3(0.09f, 0.09f, 0.09f), {0.24f * std::cos(a), 0.02f * (i % 2), 0.24f * std::sin(a)},
                kAccent, Quat::Euler(45, 45, 0), false);
    }
    // The grunt's accent color is used for the stars of all kinds, so one mesh and one material
    // set are enough.
    auto [mesh, materials] = model.Finish(MaterialsOf(EnemyKind::Grunt));
    return PartLook{std::move(mesh), std::move(materials)};
  }();
  engine::GameObject* effect = engine::GameObject::Create("StunEffect", &parent);
  // The shared mesh is built at scale 1, so the enemy's size goes into the transform, unlike the
  // body parts.
  effect->GetTransform().SetLocalScale(Vec3::One() * scale);
  auto* renderer = effect->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(stars.mesh);
  renderer->SetSharedMaterials(stars.materials);
  renderer->SetCastShadows(false);
  return effect;
}

void EnemyLook::BuildWeapons(engine::Transform& holder, float scale) {
  // Wood, grip and steel in the slots the models use.
  static const std::vector<std::shared_ptr<Material>> materials = [] {
    std::vector<std::shared_ptr<Material>> list;
    // Eight colors in Slot order, one for each slot. The names only serve as positions here: kSkin
    // is the club's wood and kAccent the steel.
    for (uint32_t hex :
         {0xa8703eu, 0x6b4426u, 0x33405eu, 0x8a5a32u, 0x2a2420u, 0xf7f5eeu, 0xc9d1d9u, 0xe0483eu})
      list.push_back(Material::Create(Color::FromHex(hex), "Weapon"));
    return list;
  }();
  // The bounds and center describe the collider box and are written by hand, so they have to be
  // changed along with the model's boxes.
  struct WeaponLook {
    const char* name;
    PartLook look;
    Vec3 bounds, center;
  };
  // Held in the fist and pointing forward (+Z), as the figure swings it at the player.
  static const std::vector<WeaponLook> weapons = [] {
    std::vector<WeaponLook> list;
    // Closes a model and appends it to the list. The order of these calls becomes the order of the
    // holder's new children.
    auto finish = [&](const char* name, Model& model, Vec3 bounds, Vec3 center) {
      auto [mesh, mats] = model.Finish(materials);
      list.push_back({name, PartLook{std::move(mesh), std::move(mats)}, bounds, center});
    };
    Model club;
    club.Box({0.05f, 0.05f, 0.16f}, {0, 0, 0.02f}, kDark);
    club.Box({0.08f, 0.08f, 0.34f}, {0, 0, 0.26f}, kSkin);
    club.Box({0.1f, 0.1f, 0.06f}, {0, 0, 0.4f}, kShirt);
    // The club's boxes run from z = -0.06 to 0.43; a length of 0.5 around 0.19 covers -0.06 to
    // 0.44.
    finish("Club", club, {0.1f, 0.1f, 0.5f}, {0, 0, 0.19f});
    Model knife;
    knife.Box({0.04f, 0.05f, 0.12f}, {0, 0, 0.01f}, kDark);
    knife.Box({0.12f, 0.03f, 0.03f}, {0, 0, 0.08f}, kAccent, Quat::Identity(), false);
    knife.Box({0.02f, 0.07f, 0.26f}, {0, 0, 0.22f}, kAccent, Quat::Identity(), false);
    finish("Knife", knife, {0.12f, 0.07f, 0.4f}, {0, 0, 0.14f});
    Model hammer;
    hammer.Box({0.045f, 0.045f, 0.42f}, {0, 0, 0.16f}, kBoots);
    hammer.Box({0.1f, 0.16f, 0.1f}, {0, 0.02f, 0.38f}, kAccent);
    finish("Hammer", hammer, {0.1f, 0.16f, 0.5f}, {0, 0.01f, 0.17f});
    return list;
  }();
  // The holder gets all the weapons, each hidden, so choosing one later means activating a child
  // rather than building it.
  for (const WeaponLook& w : weapons) {
    engine::GameObject* weapon = engine::GameObject::Create(w.name, &holder);
    weapon->SetTag("Weapon");
    // Copied once at this moment; a later change of the holder's layer doesn't reach the weapon.
    weapon->SetLayer(holder.GetGameObject().Layer());
    weapon->GetTransform().SetLocalScale(Vec3::One() * scale);
    auto* renderer = weapon->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(w.look.mesh);
    renderer->SetSharedMaterials(w.look.materials);
    auto* box = weapon->AddComponent<engine::BoxCollider>();
    box->SetSize(w.bounds);
    box->SetCenter(w.center);
    // Held, ropes reach the weapon through its grip; the weapon's own box takes over once it drops.
    box->SetTrigger(true);
    // Switched off separately from the object, so activating the weapon shows it without bringing
    // its box into play.
    box->SetEnabled(false);
    weapon->SetActive(false);
  }
}

}  // namespace game
