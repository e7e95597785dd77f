/*
 * Turns plain objects into the visible princess, king, cage and padlock by gathering coloured
 * boxes in a BoxModel and handing the finished mesh and materials to a new MeshRenderer. For a
 * figure, Dress goes through BuildPart to the shape of one body part, whose boxes are fractions of
 * the size passed in, centred on the part with +Z as the front. Figure parts and the padlock are
 * built once and then shared, while each cage is built anew for its width and height. The colour
 * slots given to the boxes are positions in the material lists, so both must keep the same order.
 */
#include "content/prefabs/FigureLook.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "content/art/BoxModel.h"
#include "content/prefabs/EnemyPrefab.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyBody.h"

namespace game {

using engine::Color;
using engine::Quat;
using engine::Vec3;

namespace {

using P = EnemyBody;
using Who = FigureLook::Who;

// The order is that of the nine colours in each list of MaterialsOf: a slot added or moved here
// needs the same change in both the princess's and the king's list.
enum Slot { kSkin, kCloth, kClothDark, kTrim, kHair, kGold, kDark, kWhite, kBlush, kSlotCount };

// Creates new materials on each call, which is why the callers hold the result in a static.
std::vector<std::shared_ptr<engine::Material>> MakeMaterials(std::initializer_list<uint32_t> hex) {
  std::vector<std::shared_ptr<engine::Material>> list;
  for (uint32_t h : hex) list.push_back(engine::Material::Create(Color::FromHex(h), "Figure"));
  return list;
}

// Both lists are made on the first call, whoever is asked for, and live until the program ends, so
// the returned reference stays valid and all figures of a kind share their materials.
const std::vector<std::shared_ptr<engine::Material>>& MaterialsOf(Who who) {
  static const auto princess = MakeMaterials(
      {0xf8cfb0, 0xff7eb9, 0xd94f91, 0xfff4fa, 0xf5c542, 0xffd84d, 0x2b2430, 0xffffff, 0xff9aa8});
  static const auto king = MakeMaterials(
      {0xeab892, 0xc8323c, 0x8e1f2a, 0xf7f3ea, 0xe8e4dc, 0xf5c23c, 0x2b2430, 0xffffff, 0xf09a8a});
  return who == Who::Princess ? princess : king;
}

// Features are centred on the head's front plane, so half of the depth d stands out. Each layer
// sits 0.01 further forward to avoid flickering surfaces: the white of the eye ends 0.0175 before
// the face, the pupil 0.0275 and the shine 0.0375.
void Face(BoxModel& m, Vec3 h, Who who) {
  const float front = h.z / 2;
  const float d = 0.035f;
  for (float side : {1.0f, -1.0f}) {
    // Big round eyes with a shine; the king's are a little narrower under bushy brows.
    const float eyeHeight = who == Who::Princess ? 0.3f : 0.22f;
    m.Box({0.2f * h.x, eyeHeight * h.y, d}, {side * 0.2f * h.x, 0.05f * h.y, front}, kWhite);
    m.Box({0.12f * h.x, 0.18f * h.y, d}, {side * 0.19f * h.x, 0.03f * h.y, front + 0.01f}, kDark);
    m.Box({0.04f * h.x, 0.05f * h.y, d}, {side * 0.16f * h.x, 0.08f * h.y, front + 0.02f}, kWhite);
    if (who == Who::Princess) {
      m.Box({0.14f * h.x, 0.08f * h.y, d}, {side * 0.3f * h.x, -0.16f * h.y, front}, kBlush);
    } else {
      // The tilt changes sign with the side, so that both brows slope down towards the outer ends.
      m.Box({0.26f * h.x, 0.08f * h.y, d}, {side * 0.21f * h.x, 0.24f * h.y, front + 0.01f}, kHair,
            Quat::Euler(0, 0, -side * 8));
    }
  }
  if (who == Who::Princess) {
    m.Box({0.2f * h.x, 0.06f * h.y, d}, {0, -0.25f * h.y, front}, kDark);
    return;
  }
  // The king's nose, moustache and beard.
  m.Box({0.12f * h.x, 0.14f * h.y, 2 * d}, {0, -0.08f * h.y, front + 0.01f}, kSkin);
  m.Box({0.5f * h.x, 0.1f * h.y, d * 2}, {0, -0.22f * h.y, front + 0.015f}, kHair);
  m.Box({0.8f * h.x, 0.45f * h.y, 0.3f * h.z}, {0, -0.45f * h.y, 0.4f * h.z}, kHair);
}

void Head(BoxModel& m, Vec3 h, Who who) {
  m.Box(h, {}, kSkin);
  Face(m, h, who);
  const float top = h.y / 2;
  if (who == Who::Princess) {
    m.Box({h.x * 1.08f, 0.2f * h.y, h.z * 1.06f}, {0, top, -0.02f * h.z}, kHair);
    m.Box({h.x * 1.08f, 1.1f * h.y, 0.2f * h.z}, {0, -0.1f * h.y, -0.5f * h.z}, kHair);
    for (float side : {1.0f, -1.0f})
      m.Box({0.16f * h.x, 0.9f * h.y, 0.6f * h.z}, {side * 0.52f * h.x, 0, -0.15f * h.z}, kHair);
    // The tiara: a band with three points and a gem.
    m.Box({0.7f * h.x, 0.08f * h.y, 0.08f * h.z}, {0, top + 0.08f * h.y, 0.3f * h.z}, kGold);
    for (float x : {-0.22f, 0.0f, 0.22f})
      m.Box({0.1f * h.x, 0.14f * h.y, 0.06f * h.z}, {x * h.x, top + 0.16f * h.y, 0.3f * h.z}, kGold,
            Quat::Euler(0, 0, 45), false);
    m.Box({0.09f * h.x, 0.09f * h.y, 0.05f}, {0, top + 0.1f * h.y, 0.35f * h.z}, kBlush);
    return;
  }
  // The king's white hair at the sides and his tall crown.
  for (float side : {1.0f, -1.0f})
    m.Box({0.14f * h.x, 0.5f * h.y, 0.8f * h.z}, {side * 0.5f * h.x, 0.05f * h.y, -0.05f * h.z}, kHair);
  // The gold band reaches from 0.05 of the head's height below the top of the skull to 0.35 above
  // it. The overlap leaves no gap, and the extra 2% of width keeps its sides clear of the skin.
  m.Box({h.x * 1.02f, 0.4f * h.y, h.z * 1.02f}, {0, top + 0.15f * h.y, 0}, kGold);
  m.Box({h.x * 1.08f, 0.1f * h.y, h.z * 1.08f}, {0, top, 0}, kTrim);
  for (float x : {-0.36f, 0.0f, 0.36f})
    for (float z : {-0.36f, 0.36f})
      m.Box({0.16f * h.x, 0.22f * h.y, 0.16f * h.z}, {x * h.x, top + 0.42f * h.y, z * h.z}, kGold,
            Quat::Euler(0, 45, 45));
  m.Box({0.14f * h.x, 0.14f * h.y, 0.04f}, {0, top + 0.15f * h.y, 0.52f * h.z}, kClothDark);
}

void Torso(BoxModel& m, Vec3 s, Who who) {
  if (who == Who::Princess) {
    m.Box({s.x * 0.86f, s.y, s.z * 0.9f}, {}, kCloth);
    m.Box({s.x * 0.9f, 0.12f * s.y, s.z * 0.94f}, {0, -0.42f * s.y, 0}, kClothDark);
    m.Box({0.5f * s.x, 0.1f * s.y, 0.05f}, {0, 0.42f * s.y, 0.46f * s.z}, kTrim);
    m.Box({0.12f * s.x, 0.12f * s.y, 0.05f}, {0, 0.22f * s.y, 0.48f * s.z}, kGold, Quat::Euler(0, 0, 45));
    return;
  }
  // The robe is pushed forward, its front at 0.04 + 0.575 = 0.615 of the depth. The trim down the
  // middle ends at 0.65, just ahead of both the robe and the belt (0.64); making either deeper
  // would bury it.
  m.Box({s.x * 1.06f, s.y, s.z * 1.15f}, {0, 0, 0.04f * s.z}, kCloth);
  m.Box({s.x * 1.14f, 0.2f * s.y, s.z * 1.2f}, {0, 0.42f * s.y, 0}, kTrim);
  m.Box({0.16f * s.x, s.y, 0.06f * s.z}, {0, 0, 0.62f * s.z}, kTrim);
  m.Box({s.x * 1.1f, 0.1f * s.y, s.z * 1.2f}, {0, -0.3f * s.y, 0.04f * s.z}, kGold);
}

// The gown or robe hangs from the hips, so that it sways with the body.
void Pelvis(BoxModel& m, Vec3 s, Who who) {
  if (who == Who::Princess) {
    // Reaches from 0.2 of the pelvis height above its centre to 3.0 below, so a pelvis 0.22 high
    // gets a skirt ending 0.66 under its centre. The hem is centred at 2.9 to wrap that lower
    // edge; change the two together.
    m.Box({s.x * 1.5f, 3.2f * s.y, s.z * 2.0f}, {0, -1.4f * s.y, 0}, kCloth);
    m.Box({s.x * 1.62f, 0.4f * s.y, s.z * 2.12f}, {0, -2.9f * s.y, 0}, kTrim);
    m.Box({s.x * 1.3f, 0.5f * s.y, s.z * 1.8f}, {0, 0.1f * s.y, 0}, kClothDark);
    return;
  }
  m.Box({s.x * 1.35f, 3.0f * s.y, s.z * 1.8f}, {0, -1.3f * s.y, 0}, kCloth);
  m.Box({s.x * 1.45f, 0.35f * s.y, s.z * 1.9f}, {0, -2.7f * s.y, 0}, kTrim);
}

// The drawn boxes may be larger or smaller than the given size. A part without a case adds no
// boxes.
void BuildPart(BoxModel& m, int part, Vec3 size, Who who) {
  switch (part) {
    case P::kRoot:
      return Pelvis(m, size, who);
    case P::kBody:
      return Torso(m, size, who);
    case P::kHead:
      return Head(m, size, who);
    case P::kUpperRightArm:
    case P::kUpperLeftArm:
      // A puffed sleeve, or the robe's sleeve with a fur cuff.
      m.Box(size * (who == Who::Princess ? 1.15f : 1.1f), {}, kCloth);
      return;
    case P::kLowerRightArm:
    case P::kLowerLeftArm:
      if (who == Who::King) {
        m.Box(size * 1.05f, {}, kCloth);
        m.Box({size.x * 1.2f, 0.25f * size.y, size.z * 1.2f}, {0, -0.4f * size.y, 0}, kTrim);
      } else {
        m.Box(size * 0.9f, {}, kSkin);
      }
      return;
    case P::kRightHand:
    case P::kLeftHand:
      m.Box(size, {}, kSkin);
      return;
    case P::kUpperRightLeg:
    case P::kUpperLeftLeg:
    case P::kLowerRightLeg:
    case P::kLowerLeftLeg:
      m.Box(size * 0.85f, {}, who == Who::Princess ? kTrim : kClothDark);
      return;
    case P::kRightFoot:
    case P::kLeftFoot:
      m.Box(size, {}, who == Who::Princess ? kClothDark : kDark);
      return;
    default:
      return;
  }
}

// The mesh and the material list come from the same Finish call and belong together; do not pair a
// mesh with another look's list.
struct Look {
  std::shared_ptr<const engine::Mesh> mesh;
  std::vector<std::shared_ptr<engine::Material>> materials;
};

void Apply(engine::GameObject& object, const Look& look) {
  auto* renderer = object.AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(look.mesh);
  renderer->SetSharedMaterials(look.materials);
}

Look Finish(BoxModel& model, const std::vector<std::shared_ptr<engine::Material>>& materials) {
  auto [mesh, list] = model.Finish(materials);
  return {std::move(mesh), std::move(list)};
}

// The order serves two enums, the one in DressCage and the one in DressPadlock: iron, steel, then
// the gold that the padlock uses.
const std::vector<std::shared_ptr<engine::Material>>& IronMaterials() {
  static const auto iron = MakeMaterials({0x3b3f4a, 0x6b7280, 0xc9a227});
  return iron;
}

}  // namespace

// The cache key is the figure and the part, without the size: the first call's size is baked into
// the mesh, so later calls for the same pair must pass the same one.
void FigureLook::Dress(engine::GameObject& piece, int part, Vec3 size, Who who) {
  static std::map<std::pair<Who, int>, Look> cache;
  auto [it, fresh] = cache.try_emplace({who, part});
  if (fresh) {
    BoxModel model;
    BuildPart(model, part, size, who);
    it->second = Finish(model, MaterialsOf(who));
  }
  // A look without a mesh leaves the piece without a renderer.
  if (it->second.mesh) Apply(piece, it->second);
}

// Both objects are modelled from the middle of the cage's floor, with the roof's boxes already
// raised by the height, so the two need the same origin for the roof to sit on the bars.
void FigureLook::DressCage(engine::GameObject& bars, engine::GameObject& roof, float width, float height) {
  enum { kIron, kSteel };
  BoxModel b;
  const float half = width / 2;
  constexpr int kBarsPerSide = 6;
  constexpr float kBar = 0.07f;
  for (int i = 0; i < kBarsPerSide; ++i) {
    // Bars stand in the middle of six equal steps: a width of 1.2 gives -0.5, -0.3, -0.1, 0.1, 0.3
    // and 0.5. None falls on a corner, so the four sides never place the same bar twice.
    const float u = -half + width * (static_cast<float>(i) + 0.5f) / kBarsPerSide;
    for (Vec3 at : {Vec3{u, height / 2, half}, Vec3{u, height / 2, -half}, Vec3{half, height / 2, u},
                    Vec3{-half, height / 2, u}})
      b.Box({kBar, height, kBar}, at, kSteel);
  }
  // The extra bar width makes rails of neighbouring sides overlap at the corners.
  for (float y : {0.06f, height * 0.5f})
    for (Vec3 side : {Vec3{0, y, half}, Vec3{0, y, -half}}) b.Box({width + kBar, 0.1f, 0.1f}, side, kIron);
  for (float y : {0.06f, height * 0.5f})
    for (Vec3 side : {Vec3{half, y, 0}, Vec3{-half, y, 0}}) b.Box({0.1f, 0.1f, width + kBar}, side, kIron);
  Apply(bars, Finish(b, IronMaterials()));

  BoxModel r;
  r.Box({width + 0.16f, 0.14f, width + 0.16f}, {0, height, 0}, kIron);
  r.Box({width * 0.7f, 0.12f, width * 0.7f}, {0, height + 0.12f, 0}, kIron);
  // The ring it hangs from.
  for (float a : {0.0f, 90.0f})
    r.Box({0.32f, 0.06f, 0.06f}, {0, height + 0.36f, 0}, kSteel, Quat::Euler(0, a, 0) * Quat::Euler(0, 0, 0));
  // The posts start 0.09 above the cage's height, inside the upper slab that ends at 0.18, and
  // finish at 0.39, level with the top of the crossed bars.
  for (float x : {-0.16f, 0.16f}) r.Box({0.06f, 0.3f, 0.06f}, {x, height + 0.24f, 0}, kSteel);
  Apply(roof, Finish(r, IronMaterials()));
}

void FigureLook::DressPadlock(engine::GameObject& lock) {
  enum { kLockIron, kLockSteel, kLockGold };
  // Its size is fixed, so one look, built on the first call, serves every padlock.
  static const Look look = [] {
    BoxModel m;
    m.Box({0.26f, 0.22f, 0.1f}, {0, 0, 0}, kLockGold);
    m.Box({0.05f, 0.16f, 0.05f}, {-0.08f, 0.16f, 0}, kLockSteel);
    m.Box({0.05f, 0.16f, 0.05f}, {0.08f, 0.16f, 0}, kLockSteel);
    // The length of 0.21 is the 0.16 between the two uprights plus one thickness of 0.05, which
    // brings its ends flush with their outer sides.
    m.Box({0.21f, 0.05f, 0.05f}, {0, 0.24f, 0}, kLockSteel);
    m.Box({0.05f, 0.08f, 0.03f}, {0, -0.02f, 0.05f}, kLockIron, Quat::Identity(), false);
    return Finish(m, IronMaterials());
  }();
  Apply(lock, look);
}

}  // namespace game
