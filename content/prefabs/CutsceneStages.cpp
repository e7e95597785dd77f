#include "content/prefabs/CutsceneStages.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/prefabs/CutsceneFigures.h"
#include "content/sound/ClipBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/cutscenes/FirstCutSceneManager.h"
#include "game/cutscenes/SecondSceneManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kFacePlayer = 180;
// How far behind an enemy past the route's end the princess stands, and how far a platform's top may be
// from the route's end in height to count as the ground there.
constexpr float kClearOfEnemies = 2.5f;
constexpr float kGroundTolerance = 0.3f;
// The camera looks at the princess's chest; in the opening cutscene a little higher, at the height of the
// boss's shoulders, so that the figures behind the looked-at point stand in the middle of the screen.
constexpr Vec3 kPrincessView{0, 1.3f, 0};
constexpr Vec3 kOpeningView{0, 1.8f, 0};

GameObject* At(const char* name, Transform* parent, Vec3 local, float yaw = 0) {
  GameObject* object = GameObject::Create(name, parent);
  object->GetTransform().SetLocalPosition(local);
  object->GetTransform().SetLocalRotation(Quat::Euler(0, yaw, 0));
  return object;
}

GameObject* Place(GameObject* figure, Vec3 local, float yaw) {
  figure->GetTransform().SetLocalPosition(local);
  figure->GetTransform().SetLocalRotation(Quat::Euler(0, yaw, 0));
  return figure;
}

EnemyKind LookOf(LevelEnemy::Kind kind) {
  switch (kind) {
    case LevelEnemy::Kind::Heavy:
      return EnemyKind::Heavy;
    case LevelEnemy::Kind::Skeleton:
      return EnemyKind::Skeleton;
    case LevelEnemy::Kind::Boss:
      return EnemyKind::Boss;
    case LevelEnemy::Kind::Thug:
    case LevelEnemy::Kind::Shouter:
      break;
  }
  return EnemyKind::Grunt;
}

GameObject* Confetti(const char* name, Transform& parent, Vec3 local, Color color, float delay) {
  GameObject* burst = At(name, &parent, local);
  burst->GetTransform().SetLocalEulerAngles({-90, 0, 0});
  engine::ParticleSettings& s = burst->AddComponent<engine::ParticleSystem>()->Settings();
  s.shape = engine::ParticleSettings::Shape::Cone;
  s.coneAngle = 35;
  s.duration = 2.5f;
  s.looping = true;
  s.bursts = {{delay, 70}};
  s.lifetime = {1.4f, 2.2f};
  s.speed = {6, 10};
  s.size = {0.1f, 0.18f};
  s.startColor = color;
  s.endColor = Color::FromHex(0xffffff).WithAlpha(0);
  s.endSize = 0.8f;
  s.gravity = 0.3f;
  s.drag = 1.2f;
  burst->SetActive(false);
  return burst;
}

// Sparkles rising around the dancing princess.
GameObject* Sparkles(Transform& parent) {
  GameObject* sparkles = At("RescueEffect", &parent, {});
  engine::ParticleSettings& s = sparkles->AddComponent<engine::ParticleSystem>()->Settings();
  s.shape = engine::ParticleSettings::Shape::Hemisphere;
  s.shapeRadius = 1.2f;
  s.looping = true;
  s.rate = 40;
  s.lifetime = {0.8f, 1.4f};
  s.speed = {0.8f, 2};
  s.size = {0.1f, 0.2f};
  s.startColor = Color::FromHex(0xffe680);
  s.endColor = Color::FromHex(0xff8ad8).WithAlpha(0);
  s.gravity = -0.15f;
  s.additive = true;
  sparkles->SetActive(false);
  return sparkles;
}

// A wide shot of figures standing at `points`, seen along `heading`: the point looked at, and a camera
// offset back, up and swinging sideways that keeps every figure on the upright screen.
struct Shot {
  Vec3 target;
  float distance, height, swing;
};

Shot Framing(const std::vector<Vec3>& points, float heading) {
  constexpr float kScreenAspect = 720.0f / 1280.0f;
  constexpr float kVerticalFov = 60;
  constexpr float kMargin = 1.3f;  // half a figure's width and room for the swing
  const float halfWidth =
      std::tan(kVerticalFov / 2 * engine::kDeg2Rad) * kScreenAspect;  // tangent of the half horizontal view
  const Quat facing = Quat::Euler(0, heading, 0);
  const Vec3 right = facing * Vec3(1, 0, 0), forward = facing * Vec3(0, 0, 1);
  Vec3 center;
  for (const Vec3& p : points) center += p;
  center = center / static_cast<float>(points.size());
  float distance = 8;
  for (const Vec3& p : points)
    distance = std::max(distance, (std::abs(Vec3::Dot(p - center, right)) + kMargin) / halfWidth -
                                      Vec3::Dot(p - center, forward));
  // Low enough that the figures, not the floor before them, fill the screen.
  return {center + Vec3(0, 1.1f, 0), distance, distance * 0.2f, distance * 0.1f};
}

// The stage frame: at the princess's place, +Z pointing away from the player.
GameObject* Stage(const char* name, const LevelCutscene& place) {
  GameObject* stage = GameObject::Create(name);
  stage->GetTransform().SetPosition(place.position);
  stage->GetTransform().SetRotation(Quat::Euler(0, place.heading, 0));
  return stage;
}

void BuildOpening(const LevelData& level) {
  GameObject* stage = Stage(CutsceneStages::kOpening, CutsceneStages::Placement(level));
  Transform& t = stage->GetTransform();
  auto* manager = stage->AddComponent<FirstCutSceneManager>();
  manager->Prances = Place(CutsceneFigures::Princess(&t), {}, kFacePlayer);
  GameObject* cage = CutsceneFigures::Cage(&t);
  cage->SetActive(false);
  manager->cage = cage;
  GameObject* boss = Place(CutsceneFigures::Boss(&t), {1.6f, 0, -1.3f}, kFacePlayer - 20);
  boss->SetActive(false);
  manager->boss = boss;
  GameObject* men = At("Men", &t, {});
  const Vec3 posts[] = {{-2.4f, 0, 1.4f}, {-1.4f, 0, 0.5f}, {1.4f, 0, 0.5f}, {2.4f, 0, 1.4f}};
  for (size_t k = 0; k < std::size(posts); ++k)
    Place(CutsceneFigures::Man(k % 2 ? EnemyKind::Grunt : EnemyKind::Heavy, &men->GetTransform()), posts[k],
          kFacePlayer);
  manager->Enemys = men;
  manager->CutSceneView = At("CutSceneView", &t, kOpeningView);
  manager->fromCutScene = {{2.4f, 0.1f, -4.6f}, {-1.4f, 0.7f, -3.4f}};
  manager->toCutScene = {{-2.4f, 0.4f, -4.6f}, {-0.6f, 1.2f, -4.8f}, {0, 6, -11}};
  manager->CutSceneSpeed = 2.5f;
  manager->finalSpeed = 2.8f;
}

void BuildBossStage(const LevelData& level, GameObject& enemies) {
  const LevelCutscene place = CutsceneStages::Placement(level);
  GameObject* stage = Stage(CutsceneStages::kBossStage, place);
  Transform& t = stage->GetTransform();
  auto* manager = stage->AddComponent<SecondSceneManager>();
  GameObject* princess = Place(CutsceneFigures::Princess(&t), {}, kFacePlayer);
  manager->pranceAnim = princess->GetComponent<engine::Animator>();
  GameObject* cage = CutsceneFigures::Cage(&t);
  GameObject* landed = engine::ChildOf(cage, FirstCutSceneManager::kCageLanded);
  landed->SetActive(true);
  engine::ChildOf(landed, 0)->SetActive(false);  // no landing dust
  manager->cage = cage;
  manager->PranceCutScene = At("PranceCutScene", &t, kPrincessView);
  manager->effect = Sparkles(t);
  GameObject* congrats = At("CongratsPrt", &t, {});
  Confetti("Confetti", congrats->GetTransform(), {-2.2f, 0, -0.6f}, Color::FromHex(0xff5a8a), 0);
  Confetti("Confetti", congrats->GetTransform(), {2.2f, 0, -0.6f}, Color::FromHex(0x5ad1ff), 0.3f);
  Confetti("Confetti", congrats->GetTransform(), {0, 0, 1.6f}, Color::FromHex(0xffe14d), 0.6f);
  manager->CongratsPrt = congrats;

  // The boss floor's enemies wait hidden while animated copies of them cheer in their places.
  GameObject* characters = GameObject::Create("CutsceneCharacters");
  std::vector<engine::Handle<engine::AudioSource>> voices;
  std::vector<engine::Handle<engine::AudioSource>> menVoices;
  const int floor = CutsceneStages::BossFloor(level);
  std::vector<Vec3> points;
  for (size_t k = 0; k < level.enemies.size(); ++k) {
    const LevelEnemy& entry = level.enemies[k];
    if (entry.floor != floor) continue;
    Transform* ragdoll = enemies.GetTransform().GetChild(static_cast<int>(k));
    if (!ragdoll) continue;
    ragdoll->GetGameObject().SetActive(false);
    manager->RGDL_Characters.emplace_back(&ragdoll->GetGameObject());
    points.push_back(entry.position);
    if (entry.kind == LevelEnemy::Kind::Boss) {
      // The boss stands one level down: the cheering routine sets the men's "Victory" only.
      GameObject* stand = At("BossStand", &characters->GetTransform(), entry.position);
      GameObject* boss = Place(CutsceneFigures::Boss(&stand->GetTransform()), {}, kFacePlayer);
      manager->bossAnim = boss->GetComponent<engine::Animator>();
      voices.insert(voices.begin(), boss->GetComponent<engine::AudioSource>());
      continue;
    }
    GameObject* man = Place(CutsceneFigures::Man(LookOf(entry.kind), &characters->GetTransform()),
                            entry.position, kFacePlayer);
    menVoices.emplace_back(man->GetComponent<engine::AudioSource>());
  }
  manager->Characters = characters;
  if (!manager->bossAnim && !menVoices.empty()) {
    voices.push_back(menVoices.front());
    menVoices.erase(menVoices.begin());
  }
  voices.push_back(princess->GetComponent<engine::AudioSource>());
  voices.insert(voices.end(), menVoices.begin(), menVoices.end());
  manager->_audioSources = voices;
  manager->audios = {ClipBank::Shared().Clip(37), ClipBank::Shared().Clip(38)};

  // The opening view looks over the men to the cage from far enough back to hold them all.
  points.push_back(place.position);
  const Shot shot = Framing(points, place.heading);
  GameObject* view = GameObject::Create("CutSceneView");
  view->GetTransform().SetPosition(shot.target);
  view->GetTransform().SetRotation(Quat::Euler(0, place.heading, 0));
  manager->CutSceneView = view;
  manager->fromCutScene = {{shot.swing, shot.height, -shot.distance}, {0.4f, 0.3f, -3.8f}};
  manager->toCutScene = {{-shot.swing, shot.height * 1.1f, -shot.distance}, {-1.6f, 0.8f, -3.4f}};
  manager->cutSceneSpeed1 = 3;
  manager->cutSceneSpeed2 = 2.2f;
  manager->FirstViewDelay = 1.2f;
  manager->VictoryDelay = 3;
}

}  // namespace

LevelCutscene CutsceneStages::Placement(const LevelData& level) {
  if (level.cutscene) return *level.cutscene;
  const Vec3 last = level.route.back();
  Vec3 way = last - level.route[level.route.size() - 2];
  way.y = 0;
  way = way.SqrMagnitude() > 1e-6f ? way.Normalized() : Vec3(0, 0, 1);
  // Behind the enemies that stand past the route's end (the boss often guards it), as far as the
  // ground at the route's end reaches.
  float ahead = kPastRouteEnd;
  for (const LevelEnemy& enemy : level.enemies)
    ahead = std::max(ahead, Vec3::Dot(enemy.position - last, way) + kClearOfEnemies);
  auto onGround = [&level, last](Vec3 at) {
    return std::any_of(level.platforms.begin(), level.platforms.end(), [&](const LevelBox& box) {
      const Vec3 local = Quat::Euler(box.rotation).Inverse() * (at - box.position);
      const float room = CutsceneFigures::kCageWidth / 2;  // the cage stands whole on the top
      return std::abs(local.x) <= box.size.x / 2 - room && std::abs(local.z) <= box.size.z / 2 - room &&
             std::abs(box.position.y + box.size.y / 2 - last.y) <= kGroundTolerance;
    });
  };
  while (ahead > kPastRouteEnd && !onGround(last + way * ahead))
    ahead = std::max(kPastRouteEnd, ahead - 0.5f);
  return {last + way * ahead, std::atan2(way.x, way.z) * engine::kRad2Deg};
}

int CutsceneStages::BossFloor(const LevelData& level) {
  int floor = -1;
  for (const LevelEnemy& enemy : level.enemies) {
    if (enemy.kind == LevelEnemy::Kind::Boss) return enemy.floor;
    floor = std::max(floor, enemy.floor);
  }
  return floor;
}

void CutsceneStages::Build(const LevelData& level, GameObject& enemies) {
  if (level.level % 4 == 1) BuildOpening(level);
  if (level.level % 4 == 0) BuildBossStage(level, enemies);
}

}  // namespace game
