#include "content/prefabs/EnemyPrefab.h"

#include "content/prefabs/EnemyKinds.h"
#include "content/prefabs/EnemyLook.h"
#include "content/prefabs/PooledEffects.h"
#include "content/sound/ClipBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameLayers.h"
#include "game/enemies/APRController.h"
#include "game/enemies/BossActions.h"
#include "game/enemies/EmoteController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyRandomWeapon.h"
#include "game/enemies/FallingSoundCube.h"
#include "game/enemies/FeetContact.h"
#include "game/enemies/FollowPlayer.h"
#include "game/enemies/PlayerHitDetection.h"
#include "game/feedback/SoundCues.h"
#include "game/feedback/SoundPlayer.h"

using engine::ConfigurableJoint;
using engine::GameObject;
using engine::Quat;
using engine::Rigidbody;
using engine::Transform;
using engine::Vec3;

namespace game {

namespace {

using B = EnemyBody;

using PartShape = EnemyPrefab::PartShape;

// Segments as boxes, each joint at the top of its segment (hips and shoulders at the top of the legs
// and arms), in the order of the body layout.
constexpr PartShape kShapes[B::kPartCount] = {
    {{0, 1.0f, 0}, {0.38f, 0.22f, 0.26f}, 4.0f},           // root
    {{0, 1.37f, 0}, {0.46f, 0.52f, 0.3f}, 4.0f},           // body
    {{0, 1.82f, 0}, {0.38f, 0.36f, 0.36f}, 2.0f},          // head
    {{0.31f, 1.47f, 0}, {0.14f, 0.3f, 0.14f}, 1.2f},       // upper right arm
    {{0.31f, 1.17f, 0}, {0.13f, 0.3f, 0.13f}, 1.0f},       // lower right arm
    {{0.31f, 0.955f, 0}, {0.13f, 0.13f, 0.13f}, 0.5f},     // right hand
    {{-0.31f, 1.47f, 0}, {0.14f, 0.3f, 0.14f}, 1.2f},      // upper left arm
    {{-0.31f, 1.17f, 0}, {0.13f, 0.3f, 0.13f}, 1.0f},      // lower left arm
    {{-0.31f, 0.955f, 0}, {0.13f, 0.13f, 0.13f}, 0.5f},    // left hand
    {{0.11f, 0.7f, 0}, {0.16f, 0.4f, 0.16f}, 1.5f},        // upper right leg
    {{0.11f, 0.3f, 0}, {0.15f, 0.4f, 0.15f}, 1.2f},        // lower right leg
    {{0.11f, 0.05f, 0.04f}, {0.17f, 0.1f, 0.28f}, 1.0f},   // right foot
    {{-0.11f, 0.7f, 0}, {0.16f, 0.4f, 0.16f}, 1.5f},       // upper left leg
    {{-0.11f, 0.3f, 0}, {0.15f, 0.4f, 0.15f}, 1.2f},       // lower left leg
    {{-0.11f, 0.05f, 0.04f}, {0.17f, 0.1f, 0.28f}, 1.0f},  // left foot
};

// Tuned on flat ground with a rope's body hit (the same impulse on every part, see the hit reaction
// test): at six times the proportions above a normal rope (force 30) staggers a grunt back about a metre
// and it stands again, a fully upgraded gun's (88) drives it several metres, a killing hit drops it where
// it stands and a powered shot throws the ragdoll. The drives grow with half the masses, so that the
// balance gives a little under a hit instead of holding the figure rigid; a higher angular speed cap
// lets them reach full strength, so that legs thrown forward by a push stand the figure up again. The
// feet grip the ground (friction 2 against the floor's 0.6 averages 1.3), so that a hit tips the figure
// over its feet before they slide.
constexpr float kMassFactor = 6;
constexpr float kDriveFactor = 0.5f;
constexpr float kMaxAngularSpeed = 20;
constexpr float kFootFriction = 2;

GameObject* Helper(const char* name, Transform& parent, Vec3 localPosition) {
  GameObject* o = GameObject::Create(name, &parent);
  o->SetLayer(parent.GetGameObject().Layer());
  o->GetTransform().SetLocalPosition(localPosition);
  return o;
}

void SetDrive(ConfigurableJoint& joint, float spring) {
  engine::JointDrive drive;
  drive.positionSpring = spring;
  joint.SetAngularXDrive(drive);
  joint.SetAngularYZDrive(drive);
}

// The scream of an enemy falling into water, one of the falling screams, playing from its creation.
GameObject* FallingScream() {
  engine::Engine::BuildScope scope(engine::Engine::Current());
  GameObject* cube = GameObject::Create("FallingSoundCube");
  auto* source = cube->AddComponent<engine::AudioSource>();
  const auto& screams = ClipBank::Shared().FallingScreams();
  if (!screams.empty())
    source->SetClip(
        screams[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(screams.size())))]);
  source->SetPlayOnAwake(true);
  cube->AddComponent<FallingSoundCube>();
  return cube;
}

// The enemy's sound set and the moments that play it: a battle cry as it sets off after the player, a
// hop, a "whoa!" as it is knocked down, an "oh!" when a blast stuns it, and the boss's roar as he leaps.
void AddSoundSet(GameObject& enemy, APRController& apr, EnemyKind kind) {
  const ClipBank::Voice voice = kind == EnemyKind::Boss ? ClipBank::Voice::Boss : ClipBank::Voice::Man;
  auto* sounds = enemy.AddComponent<SoundPlayer>();
  sounds->type = SoundEffects::Type::Enemy;
  sounds->clips = ClipBank::Shared().SoundSet(voice);
  auto* cues = enemy.AddComponent<SoundCues>();
  cues->player = sounds;
  engine::Handle<APRController> body(&apr);
  engine::Handle<GameObject> self(&enemy);
  using Sfx = SoundEffects::SfxType;
  cues->cues = {
      {[self] {
         auto* follow = self ? self->GetComponent<FollowPlayer>() : nullptr;
         return follow && follow->follow;
       },
       Sfx::Attack},
      {[body] { return body && body->isJumping; }, Sfx::Jump},
      {[body] { return body && body->isRagdoll; }, Sfx::Fall},
      {[body] {
         engine::GameObject* stars = body ? body->GetStunEffect() : nullptr;
         return stars && stars->ActiveSelf();
       },
       Sfx::Oops},
  };
  if (kind == EnemyKind::Boss)
    cues->cues.push_back({[self] {
                            auto* boss = self ? self->GetComponent<BossActions>() : nullptr;
                            return boss && boss->jump;
                          },
                          Sfx::Boss});
}

// The box that loses the level when it reaches the player: around the torso and a little ahead of it.
constexpr Vec3 kDetectorSize{0.7f, 1.0f, 0.7f};
constexpr Vec3 kDetectorCenter{0, -0.1f, 0.1f};

}  // namespace

const EnemyPrefab::PartShape& EnemyPrefab::Shape(int part) {
  return kShapes[static_cast<size_t>(part)];
}

float EnemyPrefab::Scale(EnemyKind kind) {
  switch (kind) {
    case EnemyKind::Heavy:
      return 1.2f;
    case EnemyKind::Skeleton:
      return 0.95f;
    case EnemyKind::Boss:
      return 1.35f;
    case EnemyKind::Grunt:
      break;
  }
  return 1;
}

Vec3 EnemyPrefab::StandingSize(EnemyKind kind) {
  // Symmetric about the feet in x and z; from the feet up in y.
  Vec3 half{0, 0, 0};
  float top = 0;
  for (const PartShape& part : kShapes) {
    half = Vec3::Max(half, Vec3(std::abs(part.center.x), 0, std::abs(part.center.z)) + part.size * 0.5f);
    top = std::max(top, part.center.y + part.size.y / 2);
  }
  return Vec3(2 * half.x, top, 2 * half.z) * Scale(kind);
}

float EnemyPrefab::DefaultMoveSpeed(EnemyKind kind) {
  switch (kind) {
    case EnemyKind::Heavy:
      return 1.2f;
    case EnemyKind::Skeleton:
      return 1.7f;
    case EnemyKind::Boss:
      return 1.3f;
    case EnemyKind::Grunt:
      break;
  }
  return 1.5f;
}

int EnemyPrefab::EnemyId(EnemyKind kind) {
  switch (kind) {
    case EnemyKind::Heavy:
      return EnemyData::kHeavy;
    case EnemyKind::Skeleton:
      return EnemyData::kSkeleton;
    case EnemyKind::Boss:
      return EnemyData::kBoss;
    case EnemyKind::Grunt:
      break;
  }
  return EnemyData::kThug;
}

GameObject* EnemyPrefab::Build(const EnemyOptions& options, Transform* parent) {
  engine::Engine::BuildScope scope(engine::Engine::Current());
  const EnemyKind kind = options.kind;
  const float scale = Scale(kind) * options.size;
  // Mass grows with volume; the drives grow with the weight they hold up over the longer levers.
  const float massScale = kMassFactor * scale * scale * scale;
  const float strengthScale = massScale * scale * kDriveFactor;

  GameObject* enemy = GameObject::Create("Enemy", parent);
  enemy->SetTag("Enemy");
  enemy->GetTransform().SetLocalRotation(Quat::Euler(0, 180, 0));

  GameObject* parts[B::kPartCount];
  Rigidbody* bodies[B::kPartCount];
  ConfigurableJoint* joints[B::kPartCount];
  for (int i = 0; i < B::kPartCount; ++i) {
    const B::PartInfo& info = B::kParts[static_cast<size_t>(i)];
    const PartShape& shape = kShapes[i];
    GameObject* part = GameObject::Create(info.name, &enemy->GetTransform());
    part->SetTag(info.tag);
    part->SetLayer(GameLayers::kEnemy);
    part->GetTransform().SetLocalPosition(shape.center * scale);
    bodies[i] = part->AddComponent<Rigidbody>();
    bodies[i]->SetMass(shape.mass * massScale);
    bodies[i]->SetMaxAngularVelocity(kMaxAngularSpeed);
    auto* box = part->AddComponent<engine::BoxCollider>();
    box->SetSize(shape.size * scale);
    if (B::IsFoot(i)) box->SetFriction(kFootFriction);
    joints[i] = B::AddJoint(*part, i, info.connected < 0 ? nullptr : bodies[info.connected],
                            shape.size * scale, shape.center * scale);
    EnemyLook::Dress(*part, i, shape.size * scale, kind);
    parts[i] = part;
  }

  auto* apr = enemy->AddComponent<APRController>();
  apr->moveSpeed = options.moveSpeed >= 0 ? options.moveSpeed : DefaultMoveSpeed(kind);
  apr->balanceStrength *= strengthScale;
  apr->limbStrength *= strengthScale;
  apr->coreStrength *= strengthScale;
  apr->armReachStiffness *= strengthScale;
  apr->FeetMountForce *= massScale;
  // The ground probe reaches as far below a bigger body's pelvis as below the grunt's.
  apr->balanceHeight *= scale;

  // The scene drives are the standing ones; the torso and the hands keep theirs in every state.
  SetDrive(*joints[B::kRoot], apr->balanceStrength);
  SetDrive(*joints[B::kBody], apr->coreStrength);
  for (int i = B::kHead; i < B::kPartCount; ++i) SetDrive(*joints[i], apr->limbStrength);

  Transform& root = parts[B::kRoot]->GetTransform();
  Helper("LockHelper", root, {});
  Helper("roothandRB", root, Vec3(0, 0, 0.16f) * scale);
  Transform& head = parts[B::kHead]->GetTransform();
  GameObject* stunHolder = Helper("StunHolder", head, Vec3(0, 0.32f, 0) * scale);
  EnemyLook::BuildStunEffect(stunHolder->GetTransform(), scale)->SetActive(false);
  Helper("HeadSwayEnd", head, Vec3(0.065f, 0, 0) * scale);
  Transform& body = parts[B::kBody]->GetTransform();
  GameObject* tie1 = Helper("testChiz1", body, Vec3(0.07f, -0.18f, -0.2f) * scale);
  GameObject* tie2 = Helper("testChiz2", body, Vec3(-0.07f, -0.18f, -0.2f) * scale);
  for (int hand : {B::kRightHand, B::kLeftHand}) {
    // The grip, tagged "Weapon", is the trigger a rope touches to knock the weapon away; its first child
    // holds the weapons to choose from. Both carry an EnemyRandomWeapon: the hand's (the grip's) drops
    // the holder with its weapon when the hand gives out, the holder's drops the weapon a rope touched.
    // An unarmed hand has an empty grip.
    GameObject* grip = Helper("Weapon", parts[hand]->GetTransform(), Vec3(0, -0.04f, 0.02f) * scale);
    if (options.armed) {
      grip->SetTag(EnemyRandomWeapon::kWeaponTag);
      grip->SetLayer(GameLayers::kHeldWeapon);
      auto* box = grip->AddComponent<engine::BoxCollider>();
      box->SetSize(EnemyLook::kWeaponBounds * scale);
      box->SetCenter(EnemyLook::kWeaponCenter * scale);
      box->SetTrigger(true);
      GameObject* holder = Helper("WeaponHolder", grip->GetTransform(), {});
      EnemyLook::BuildWeapons(holder->GetTransform(), scale);
      holder->AddComponent<EnemyRandomWeapon>();
    }
    grip->AddComponent<EnemyRandomWeapon>();
  }
  GameObject* emotes = Helper("EmoteController", head, {});
  GameObject* detectorHolder = Helper("PlayerDetector", body, {});
  GameObject* detector = Helper("HitDetection", detectorHolder->GetTransform(), {});
  detector->SetLayer(GameLayers::kPlayerDetector);
  auto* detectorBox = detector->AddComponent<engine::BoxCollider>();
  detectorBox->SetSize(kDetectorSize * scale);
  detectorBox->SetCenter(kDetectorCenter * scale);
  detectorBox->SetTrigger(true);
  detector->AddComponent<PlayerHitDetection>();
  parts[B::kHead]->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);

  auto* damage = enemy->AddComponent<Enemy>();
  damage->enemyData = EnemyKinds::Get(options.enemyId >= 0 ? options.enemyId : EnemyId(kind));
  damage->fallLayer = (1 << GameLayers::kWater) | GameLayers::GroundMask();
  damage->fallingCube = FallingScream;
  damage->emoteController = emotes->AddComponent<EmoteController>();
  damage->handR = {joints[B::kUpperRightArm], joints[B::kLowerRightArm], joints[B::kRightHand]};
  damage->handL = {joints[B::kUpperLeftArm], joints[B::kLowerLeftArm], joints[B::kLeftHand]};
  for (GameObject* part : parts) damage->renderers.emplace_back(part->GetComponent<engine::Renderer>());
  // Its own materials now: an enemy that comes on late (a boss level's second scene) copies none in play.
  damage->InstanceMaterials();
  damage->_PositionIndex = options.positionIndex;
  damage->Skeleton = kind == EnemyKind::Skeleton;
  damage->FullLockTemplate = PooledEffects::BindingTemplate(PooledEffects::kTieUpBinding);
  damage->FullLockKind = PooledEffects::kTieUpBinding;
  enemy->AddComponent<FollowPlayer>()->pursuitDelay = options.pursuitDelay;
  if (kind == EnemyKind::Boss) {
    auto* boss = enemy->AddComponent<BossActions>();
    boss->myObject = parts[B::kBody];
    boss->maxDistanceToJump = kBossJumpDistance;
    apr->jumpForce = kBossJumpSpeed;
  }

  for (int foot : {B::kRightFoot, B::kLeftFoot}) {
    auto* contact = parts[foot]->AddComponent<FeetContact>();
    contact->APR_Player = apr;
    contact->_groundLayer = GameLayers::GroundMask();
  }

  AddSoundSet(*enemy, *apr, kind);

  for (int j = 0; j < B::kJointCount; ++j) apr->PartField(j) = parts[B::kJointParts[static_cast<size_t>(j)]];
  apr->RightHand = bodies[B::kRightHand];
  apr->LeftHand = bodies[B::kLeftHand];
  apr->testChiz1 = tie1;
  apr->testChiz2 = tie2;
  return enemy;
}

engine::Prefab EnemyPrefab::Template(EnemyOptions options) {
  return [options] { return Build(options); };
}

}  // namespace game
