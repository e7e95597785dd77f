/*
 * Builds animated figures out of dressed boxes hung on named pivots, and the cage that goes with
 * them. Humanoid lays out the pivots from the ragdoll's part centers and sizes, then hands each
 * piece to a Dresser that gives it its look. Animate then puts the voice, the sound set and a
 * controller on the figure's own object, above the pivots that the clips move. Controllers are
 * built on first use and shared by later figures of the same role. Sounds travel inside the clips:
 * an event looks up the SoundPlayer on the figure being animated and plays one kind.
 */
#include "content/prefabs/CutsceneFigures.h"

#include <functional>
#include <memory>
#include <string>

#include "content/prefabs/ChildIndex.h"
#include "content/prefabs/EnemyLook.h"
#include "content/prefabs/FigureLook.h"
#include "content/sound/ClipBank.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/cutscenes/FirstCutSceneManager.h"
#include "game/enemies/EnemyBody.h"
#include "game/feedback/SoundPlayer.h"
#include "game/player/AutoDestroy.h"

namespace game {

using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimatorController;
using engine::AnimatorTransition;
using engine::Color;
using engine::GameObject;
using engine::ProceduralClips;
using engine::Transform;
using engine::Vec3;
using Mode = engine::AnimatorCondition::Mode;
using Param = engine::AnimatorParameterType;
using Sfx = SoundEffects::SfxType;
using P = EnemyPrefab;
using B = EnemyBody;

namespace {

using Dresser = std::function<void(GameObject& piece, int part, Vec3 size)>;

// The pivot a part moves with: the torso and hips turn at the hips, the head at the neck, the limbs at
// the shoulder or the hip.
const char* PivotOf(int part) {
  // The names must match the pivots that Humanoid creates, because it dereferences what Find
  // returns for them. The pelvis and the torso take the default and hang directly on the body.
  switch (part) {
    case B::kHead:
      return "Head";
    case B::kUpperRightArm:
    case B::kLowerRightArm:
    case B::kRightHand:
      return "ArmR";
    case B::kUpperLeftArm:
    case B::kLowerLeftArm:
    case B::kLeftHand:
      return "ArmL";
    case B::kUpperRightLeg:
    case B::kLowerRightLeg:
    case B::kRightFoot:
      return "LegR";
    case B::kUpperLeftLeg:
    case B::kLowerLeftLeg:
    case B::kLeftFoot:
      return "LegL";
    default:
      return "Body";
  }
}

// The middle of a part's upper end, in unscaled figure space: the center raised by half the
// height. For an upper arm this is the shoulder, for an upper leg the hip joint.
Vec3 Top(int part) {
  return P::PartCenter(part) + Vec3(0, P::PartSize(part).y / 2, 0);
}

// The figure's skeleton below `root`, in grunt proportions times `scale`, each part's piece dressed by
// `dress`.
GameObject* Humanoid(GameObject* root, float scale, const Dresser& dress) {
  // The pelvis center is the origin of the body pivot, so the joints and pieces below it are
  // placed relative to this point.
  const Vec3 hips = P::PartCenter(B::kRoot);
  GameObject* body = GameObject::Create("Body", &root->GetTransform());
  body->GetTransform().SetLocalPosition(hips * scale);
  // Joint places are in unscaled figure space. The head turns at the bottom of its box, the limbs
  // at the top of theirs.
  const std::pair<const char*, Vec3> joints[] = {
      {"Head", P::PartCenter(B::kHead) - Vec3(0, P::PartSize(B::kHead).y / 2, 0)},
      {"ArmR", Top(B::kUpperRightArm)},
      {"ArmL", Top(B::kUpperLeftArm)},
      {"LegR", Top(B::kUpperRightLeg)},
      {"LegL", Top(B::kUpperLeftLeg)},
  };
  // The pivots are direct children of the body and must all exist before the loop over the parts
  // searches for them.
  for (const auto& [pivot, at] : joints)
    GameObject::Create(pivot, &body->GetTransform())->GetTransform().SetLocalPosition((at - hips) * scale);
  for (int part = 0; part < B::kPartCount; ++part) {
    // Wrapping the name in a string compares the text; comparing two char pointers would compare
    // addresses.
    Transform& pivot = std::string(PivotOf(part)) == "Body" ? body->GetTransform()
                                                            : *body->GetTransform().Find(PivotOf(part));
    // Undoes the scaling and the shift by the hips to get the pivot back in unscaled space, so
    // scale must not be zero. With scale 0.85, a joint 1 unit above the hips is stored as 0.85,
    // and 0.85 / 0.85 gives the 1 again.
    const Vec3 pivotAt = &pivot == &body->GetTransform() ? hips : pivot.LocalPosition() / scale + hips;
    GameObject* piece = GameObject::Create("Piece", &pivot);
    piece->GetTransform().SetLocalPosition((P::PartCenter(part) - pivotAt) * scale);
    // The size goes in already scaled and the transforms keep scale 1, so the look has to be built
    // at its final size.
    dress(*piece, part, P::PartSize(part) * scale);
  }
  return root;
}

// The kind is captured by value, so the dresser stays valid after this call returns.
Dresser EnemyDress(EnemyKind kind) {
  return [kind](GameObject& piece, int part, Vec3 size) { EnemyLook::Dress(piece, part, size, kind); };
}

Dresser FigureDress(FigureLook::Who who) {
  return [who](GameObject& piece, int part, Vec3 size) { FigureLook::Dress(piece, part, size, who); };
}

// A clip with sound events: `kind` played through the animated figure's SoundPlayer at each moment.
AnimationClipPtr WithSounds(const AnimationClipPtr& clip, Sfx kind, std::initializer_list<float> moments) {
  // The events go on a copy, so the clip passed in stays as it was. Celebrate, for example, serves
  // the boss, the men and the king with different sounds at different moments.
  auto copy = std::make_shared<AnimationClip>(*clip);
  for (float t : moments)
    copy->AddEvent(t, [kind](GameObject& figure) {
      // The lookup happens when the event fires, not when the clip is built, which lets one clip
      // serve many figures. A figure without a SoundPlayer stays silent.
      if (auto* sounds = figure.GetComponent<SoundPlayer>()) sounds->PlaySound(kind);
    });
  return copy;
}

// Starts from any state, so a trigger can interrupt whatever the figure is doing.
AnimatorTransition OnTrigger(const char* trigger, const char* state, float blend = 0.2f) {
  return {AnimatorTransition::kAnyState, state, {{trigger, Mode::If}}, blend, {}};
}

// The parameter is compared as a float, which is exact for small whole numbers. A value without a
// transition of its own, such as 0, starts nothing.
AnimatorTransition OnVictory(int value, std::string state) {
  return {AnimatorTransition::kAnyState,
          std::move(state),
          {{"Victory", Mode::Equals, static_cast<float>(value)}},
          0.2f,
          {}};
}

// There is no condition to wait for: the 1.0 is the exit time, so the state is left once its clip
// has played through, blending over 0.3.
AnimatorTransition BackToIdle(const char* from) {
  return {from, "Idle", {}, 0.3f, 1.0f};
}

// The static is filled on the first call and shared by every princess after that. It is handed out
// as const because a change would reach all of them.
std::shared_ptr<const AnimatorController> PrincessController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Terrified", Param::Trigger)
        .AddParameter("Idle", Param::Trigger)
        .AddParameter("Victory", Param::Int)
        .AddState("Idle", ProceduralClips::Idle())
        .AddState("Terrified", ProceduralClips::Terrified())
        .AddState("Dance1", ProceduralClips::Dance(1))
        .AddState("Dance2", WithSounds(ProceduralClips::Dance(2), Sfx::Jump, {0.1f}))
        .AddState("Dance3", ProceduralClips::Dance(3))
        .AddState("Dance4", WithSounds(ProceduralClips::Dance(4), Sfx::Parkur, {0.3f, 0.9f}))
        .AddTransition(OnTrigger("Terrified", "Terrified", 0.15f))
        .AddTransition(OnTrigger("Idle", "Idle", 0.3f));
    // The state names are put together from the number, so Victory 3 leads to "Dance3". A fifth
    // dance needs both a state of that name and a higher limit here.
    for (int dance = 1; dance <= 4; ++dance)
      c->AddTransition(OnVictory(dance, "Dance" + std::to_string(dance)));
    return c;
  }();
  return controller;
}

// Attack and GOGO fall back to Idle by themselves. Victory has no such way out, so the boss stays
// in it until another trigger arrives.
std::shared_ptr<const AnimatorController> BossController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Attack", Param::Trigger)
        .AddParameter("GOGO", Param::Trigger)
        .AddParameter("Victory", Param::Trigger)
        .AddState("Idle", ProceduralClips::Idle2())
        .AddState("Attack", WithSounds(ProceduralClips::Attack(), Sfx::Attack, {0.3f}))
        .AddState("GOGO", WithSounds(ProceduralClips::GoGo(), Sfx::Boss, {0.15f}))
        .AddState("Victory", WithSounds(ProceduralClips::Celebrate(), Sfx::Parkur, {0.78f}))
        .AddTransition(OnTrigger("Attack", "Attack"))
        .AddTransition(OnTrigger("GOGO", "GOGO"))
        .AddTransition(OnTrigger("Victory", "Victory"))
        .AddTransition(BackToIdle("Attack"))
        .AddTransition(BackToIdle("GOGO"));
    return c;
  }();
  return controller;
}

// Neither Run nor the two victories lead back to Idle: a man stays in the state he was sent to
// until another parameter moves him on.
std::shared_ptr<const AnimatorController> ManController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Run", Param::Trigger)
        .AddParameter("Victory", Param::Int)
        .AddState("Idle", ProceduralClips::Idle())
        .AddState("Run",
                  WithSounds(ProceduralClips::Run(CutsceneFigures::kRunSpeed), Sfx::Parkur, {0.05f, 0.35f}))
        .AddState("Victory1", WithSounds(ProceduralClips::Celebrate(), Sfx::Jump, {0.02f}))
        .AddState("Victory2", ProceduralClips::Cheer())
        .AddTransition(OnTrigger("Run", "Run", 0.15f))
        .AddTransition(OnVictory(1, "Victory1"))
        .AddTransition(OnVictory(2, "Victory2"));
    return c;
  }();
  return controller;
}

// Idle2 is added first because the king starts in it. There is no state named "Idle" here, so
// BackToIdle can't be used with this controller.
std::shared_ptr<const AnimatorController> KingController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Idle2", Param::Trigger)
        .AddParameter("Celebrate", Param::Trigger)
        .AddState("Idle2", ProceduralClips::Idle2())
        .AddState("Celebrate", WithSounds(ProceduralClips::Celebrate(), Sfx::Jump, {0.02f}))
        .AddTransition(OnTrigger("Idle2", "Idle2", 0.3f))
        .AddTransition(OnTrigger("Celebrate", "Celebrate"));
    return c;
  }();
  return controller;
}

// The figure's voice, its sound set in `voice` and its animator.
void Animate(GameObject& figure, std::shared_ptr<const AnimatorController> controller, ClipBank::Voice voice,
             SoundEffects::Type type = SoundEffects::Type::Character) {
  auto* source = figure.AddComponent<engine::AudioSource>();
  // Keeps the source quiet when the scene starts; the voice is heard only when something plays it.
  source->SetPlayOnAwake(false);
  auto* sounds = figure.AddComponent<SoundPlayer>();
  sounds->type = type;
  sounds->clips = ClipBank::Shared().SoundSet(voice);
  figure.AddComponent<engine::Animator>()->SetController(std::move(controller));
}

// Makes either an endless trail or a single burst; both share the color, the drag and the shape.
// The end color has zero alpha, so puffs fade out instead of vanishing at once.
GameObject* Dust(const char* name, Transform& parent, bool trail) {
  GameObject* dust = GameObject::Create(name, &parent);
  engine::ParticleSettings& s = dust->AddComponent<engine::ParticleSystem>()->Settings();
  s.startColor = Color::FromHex(0xd8c7a6).WithAlpha(0.85f);
  s.endColor = Color(1, 1, 1, 0);
  s.shape = engine::ParticleSettings::Shape::Hemisphere;
  // Negative gravity lets the dust drift upward.
  s.gravity = -0.02f;
  s.drag = 2.5f;
  if (trail) {
    s.looping = true;
    // At 24 puffs a second living at most 0.8 s, about 19 are in the air at once.
    s.rate = 24;
    s.lifetime = {0.5f, 0.8f};
    s.speed = {0.6f, 1.4f};
    s.size = {0.25f, 0.4f};
    s.endSize = 1.8f;
  } else {
    s.duration = 0.5f;
    s.bursts = {{0, 48}};
    s.lifetime = {0.6f, 1.1f};
    s.speed = {2.5f, 4.5f};
    s.size = {0.35f, 0.6f};
    s.endSize = 2.2f;
    // Half the cage's width, 0.75, so the dust comes out from under the whole cage.
    s.shapeRadius = CutsceneFigures::kCageWidth / 2;
    // The burst is spent well within AutoDestroy's 2 s; then it takes itself away.
    dust->AddComponent<AutoDestroy>();
  }
  return dust;
}

}  // namespace

GameObject* CutsceneFigures::Princess(Transform* parent) {
  GameObject* princess =
      Humanoid(GameObject::Create("Princess", parent), 0.85f, FigureDress(FigureLook::Who::Princess));
  Animate(*princess, PrincessController(), ClipBank::Voice::Princess);
  return princess;
}

GameObject* CutsceneFigures::Boss(Transform* parent) {
  // The scale comes from EnemyPrefab because EnemyLook keeps one mesh for each kind and part,
  // whatever size is asked for later. Another scale here would put pieces of the wrong size on the
  // joints.
  GameObject* boss = Humanoid(GameObject::Create("Boss", parent), EnemyPrefab::Scale(EnemyKind::Boss),
                              EnemyDress(EnemyKind::Boss));
  Animate(*boss, BossController(), ClipBank::Voice::Boss, SoundEffects::Type::Enemy);
  return boss;
}

GameObject* CutsceneFigures::Man(EnemyKind kind, Transform* parent) {
  GameObject* man = GameObject::Create("Man", parent);
  // The dust is made before the body because the cutscene manager reaches it by its child index; a
  // child created earlier would shift it.
  GameObject* dust =
      ChildIndex::Expect(Dust("RunDust", man->GetTransform(), true), FirstCutSceneManager::kManRunEffect);
  dust->SetActive(false);
  Humanoid(man, EnemyPrefab::Scale(kind), EnemyDress(kind));
  // A boss-kind man borrows only the boss's voice and look. His controller is the men's, so he
  // answers to "Run" and the integer "Victory".
  Animate(*man, ManController(), kind == EnemyKind::Boss ? ClipBank::Voice::Boss : ClipBank::Voice::Man,
          SoundEffects::Type::Enemy);
  return man;
}

// Adds to an object that already exists, so call it once for each king: a second call would add
// another body and another set of components.
void CutsceneFigures::King(GameObject& king) {
  Humanoid(&king, 1.1f, FigureDress(FigureLook::Who::King));
  Animate(king, KingController(), ClipBank::Voice::Man);
}

GameObject* CutsceneFigures::Cage(Transform* parent) {
  GameObject* cage = GameObject::Create("Cage", parent);
  Transform& t = cage->GetTransform();
  // Bars and Roof come before Landed, whose place among the children is fixed by the index checked
  // below.
  GameObject* bars = GameObject::Create("Bars", &t);
  GameObject* roof = GameObject::Create("Roof", &t);
  FigureLook::DressCage(*bars, *roof, kCageWidth, kCageHeight);
  GameObject* landed =
      ChildIndex::Expect(GameObject::Create("Landed", &t), FirstCutSceneManager::kCageLanded);
  // The dust has to be the first child of Landed: the boss stage switches off child 0 to show a
  // cage that landed long ago, without the burst.
  Dust("Dust", landed->GetTransform(), false);
  GameObject* lock = GameObject::Create("Padlock", &landed->GetTransform());
  // 0.42 of the height 2.3 is about 0.97 up, and 1.5 / 2 + 0.06 = 0.81 forward, just outside the
  // front of the cage.
  lock->GetTransform().SetLocalPosition({0, kCageHeight * 0.42f, kCageWidth / 2 + 0.06f});
  FigureLook::DressPadlock(*lock);
  // Burst and padlock wait together under this one object, so a single activation brings in both.
  landed->SetActive(false);
  return cage;
}

}  // namespace game
