/*
 * Plays the level cutscenes in a running engine and checks the camera, figures, sounds and
 * interface at chosen moments. Start opens a level and notes the clock after its first frame, and
 * At then runs frames up to a time counted from there, so the checks follow the cutscene's own
 * timetable. The tests read the managers' public fields for expected offsets and durations instead
 * of repeating them. Further tests check where the cutscene stage is placed from the level data,
 * and whether each figure's animator and sounds answer the parameters that the cutscenes set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/prefabs/CutsceneFigures.h"
#include "content/prefabs/CutsceneStages.h"
#include "content/sound/ClipBank.h"
#include "engine/anim/Animator.h"
#include "engine/render/VirtualCamera.h"
#include "game/cutscenes/FirstCutSceneManager.h"
#include "game/cutscenes/SecondSceneManager.h"
#include "game/enemies/Enemy.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/SoundPlayer.h"
#include "game/flow/RunTimeUsed.h"
#include "tests/game/LevelFixture.h"

using namespace engine;
using game::FirstCutSceneManager;
using game::SecondSceneManager;
using game::UiManager;

namespace {

// Levels 1 to 4 of one shape; level 4, the boss level, has a thug and the boss on floor 1 and a thug on
// floor 0 that the opening view leaves alone.
std::string LevelText(int n) {
  const std::string enemies = n != 4 ? "[]" : R"([{"kind": "thug", "position": [0, 0, 5], "floor": 0},
                  {"kind": "thug", "position": [-1.5, 0, 13], "floor": 1},
                  {"kind": "boss", "position": [1.5, 0, 14], "floor": 1}])";
  // The number goes into the JSON as text, so n = 2 gives level 2 with an empty enemy list. The
  // platform is 40 long around z = 12 and so ends at z = 32, and the route ends at z = 24; the
  // placement test depends on both.
  return R"({"format": 1, "level": )" + std::to_string(n) + R"(,
    "camera": {"position": [0, 7, -10], "rotation": [22, 0, 0]},
    "environment": {"platforms": [{"position": [0, -0.5, 12], "size": [10, 1, 40]}]},
    "route": [[0, 0, 0], [0, 0, 10], [0, 0, 20], [0, 0, 24]],
    "enemies": )" +
         enemies + "}";
}

class Cutscenes : public testsupport::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    std::vector<game::LevelData> levels;
    // Each text is parsed under its own file name, from level_01.json to level_04.json. The base
    // setup has to come first.
    for (int n = 1; n <= 4; ++n)
      levels.push_back(game::LevelFile::Parse(LevelText(n), "level_0" + std::to_string(n) + ".json"));
    engine.SetBuildList(game::LevelScene::BuildList(levels, data.Path()));
  }

  // Opens level n and runs its first frame; the cutscene's times count from then.
  void Start(int n) {
    Open(n);
    Frames(1);
    // At subtracts the time already run from start_ + t, so rounding to whole frames does not add
    // up over a test. Its times must rise: after At(2.05), At(2.45) runs 0.4 s more.
    start_ = engine.GetClock().realTime;
  }
  // Runs frames until `t` seconds after the first frame.
  void At(double t) { Seconds(start_ + t - engine.GetClock().realTime); }

  // The camera is looked up by name on every call, so the result is right after another level has
  // been opened. It must exist, as the pointer is followed unchecked.
  static VirtualCamera& Rig() {
    return *GameObject::Find(game::CutsceneCamera::kObjectName)->GetComponent<VirtualCamera>();
  }
  // The player is whatever the camera follows at the moment. Once a cutscene has taken the camera
  // this gives the cutscene's view object, so tests fetch the player right after Start and keep
  // the pointer.
  static GameObject* Player() { return &Rig().Follow()->GetGameObject(); }
  // Each axis is compared separately. Checks on a moving camera pass a wider tolerance, as the
  // exact moment depends on where the frames fall.
  static void ExpectNear(Vec3 a, Vec3 b, float tolerance = 0.02f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }
  // During a blend the state being entered counts, so a check right after a trigger sees its
  // target and not the state being left.
  static std::string State(const Handle<GameObject>& figure) {
    auto* animator = figure->GetComponent<Animator>();
    return animator->IsInTransition() ? animator->NextState() : animator->CurrentState();
  }
  // Only direct children are listed, inactive ones included as far as the transform lists them.
  // The pointers are a snapshot and do not notice when an object is destroyed.
  static std::vector<GameObject*> Children(const Handle<GameObject>& parent) {
    std::vector<GameObject*> out;
    for (Transform* child : parent->GetTransform().Children()) out.push_back(&child->GetGameObject());
    return out;
  }

  double start_ = 0;
};

}  // namespace

TEST_F(Cutscenes, OpeningCutsceneRunsItsShotsAndHandsOverOnce) {
  Start(1);
  GameObject* player = Player();
  // Offset, view and cage height are read before the cutscene changes them. They are the resting
  // values that later checks compare with.
  const Vec3 playerOffset = Rig().FollowOffset();
  FirstCutSceneManager& scene = *FirstCutSceneManager::instance;
  GameObject& view = *scene.CutSceneView;
  const float viewZ = view.GetTransform().LocalPosition().z;
  const float cageY = scene.cage->GetTransform().LocalPosition().y;
  EXPECT_FALSE(PanelShown(UiManager::kStartOverlay));  // the start screen waits for the cutscene

  At(0.12);  // Init 0.05 s after the start routine's check
  EXPECT_EQ(Rig().Follow(), &view.GetTransform());
  EXPECT_EQ(Rig().LookAt(), &view.GetTransform());
  EXPECT_EQ(scene.defaultTarget.Get(), player);
  ExpectNear(scene._defaultOffset, playerOffset);
  ExpectNear(Rig().FollowOffset(), scene.fromCutScene[0]);
  EXPECT_FALSE(scene.cage->ActiveSelf());
  EXPECT_FALSE(scene.boss->ActiveSelf());

  At(2.05);  // shot 0, begun 0.1 s after Init, on its way
  // The speed fields serve as durations in seconds. By 2.05 s the shot has run 1.86 s, as it began
  // about 0.19 s after the first frame, and 1.86 divided by the duration is the fraction of the
  // way.
  ExpectNear(Rig().FollowOffset(),
             Vec3::Lerp(scene.fromCutScene[0], scene.toCutScene[0], 1.86f / scene.CutSceneSpeed), 0.12f);

  At(2.45);  // the cage is half-way down
  EXPECT_TRUE(scene.cage->ActiveSelf());
  // More than 5 units above its resting height, the cage is still falling, so its third child,
  // which shows the landing, must be hidden.
  EXPECT_GT(scene.cage->GetTransform().LocalPosition().y, cageY + 5);
  EXPECT_FALSE(scene.cage->GetTransform().GetChild(2)->GetGameObject().ActiveSelf());
  EXPECT_EQ(game::AudioManager::instance->audioSource->Clip(), game::ClipBank::Shared().Clip(39));
  EXPECT_EQ(State(scene.Prances), "Terrified");

  At(2.75);
  EXPECT_NEAR(scene.cage->GetTransform().LocalPosition().y, cageY, 1e-3);
  engine::Transform& landed = *scene.cage->GetTransform().GetChild(2);
  EXPECT_TRUE(landed.GetGameObject().ActiveSelf());
  // A handle is kept because the dust is destroyed during the test. It then turns false, where a
  // plain pointer would dangle.
  const engine::Handle<GameObject> dust = &landed.GetChild(0)->GetGameObject();
  ASSERT_EQ(dust->Name(), "Dust");

  At(3.3);  // the boss shows up
  EXPECT_TRUE(scene.boss->ActiveSelf());
  EXPECT_EQ(scene.cutSceneIndex, 2);
  EXPECT_EQ(State(scene.boss), "Attack");
  EXPECT_EQ(scene.bossAudioSource->Clip(), game::ClipBank::Shared().Clip(37));
  EXPECT_EQ(scene.Prances->GetComponent<AudioSource>()->Clip(), game::ClipBank::Shared().Clip(43));
  At(3.8);
  EXPECT_NEAR(view.GetTransform().LocalPosition().z, viewZ - 3, 1e-3);
  // The two checks enclose the dust's end: present at 4.6 s and gone at 4.8 s. With a life of 2 s,
  // the cage must have landed between about 2.6 and 2.8 s.
  At(4.6);
  EXPECT_TRUE(dust);
  At(4.8);
  EXPECT_FALSE(dust) << "the landing's dust is gone 2 s after it rose";
  EXPECT_EQ(landed.ChildCount(), 1) << "the padlock stays";

  At(6.3);
  EXPECT_EQ(State(scene.boss), "GOGO");
  EXPECT_EQ(scene.bossAudioSource->Clip(), game::ClipBank::Shared().Clip(38));

  At(8.5);
  // The first man's place is noted 0.4 s before the next check, to prove that he really moves and
  // does not just play the run state.
  const Vec3 manAt = scene.Enemys->GetTransform().GetChild(0)->Position();
  At(8.9);  // the men run off
  for (GameObject* man : Children(scene.Enemys)) {
    EXPECT_EQ(State(man), "Run");
    EXPECT_TRUE(man->GetComponent<Animator>()->ApplyRootMotion());
    EXPECT_TRUE(man->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_NE(man->GetComponent<AudioSource>()->Clip(), nullptr);
  }
  EXPECT_GT(Vec3::Distance(scene.Enemys->GetTransform().GetChild(0)->Position(), manAt), 0.5f);
  // Shot 2 began at 7.1 s after Init, which came some 0.09 s after the first frame.
  ExpectNear(Rig().FollowOffset(),
             Vec3::Lerp(scene.toCutScene[1], scene.toCutScene[2], 1.71f / scene.finalSpeed), 0.12f);

  // The handover has to fall between 11.4 and 11.7 s. A change to any shot's length or delay moves
  // it and needs new times here.
  At(11.4);
  EXPECT_FALSE(Ui().InitComplete);
  At(11.7);  // the camera is back on the player and the level's interface starts, once
  EXPECT_TRUE(Ui().InitComplete);
  EXPECT_TRUE(PanelShown(UiManager::kStartOverlay));
  EXPECT_EQ(Rig().Follow(), &player->GetTransform());
  ExpectNear(Rig().FollowOffset(), playerOffset);
  // One more frame lets the finished stage go, after which neither the manager's instance nor the
  // stage object may be left.
  Frames(1);
  EXPECT_EQ(FirstCutSceneManager::instance, nullptr);
  EXPECT_EQ(GameObject::Find(game::CutsceneStages::kOpening), nullptr);
  // The flag is cleared by hand to show that the handover runs once. A second one within the next
  // second would set it again.
  Ui().InitComplete = false;
  Seconds(1);
  EXPECT_FALSE(Ui().InitComplete);
}

TEST_F(Cutscenes, ARestartSkipsTheOpeningCutscene) {
  // The first opening is there to create the RunTimeUsed instance. It outlives the scene, so the
  // flag set on it reaches the second opening.
  Start(1);
  game::RunTimeUsed::Instance->demo = true;  // what restarting a lost level sets
  Start(1);
  // The start takes two delays, of 0.0025 s and 0.05 s. At 0.04 s the second is still running, and
  // by 0.1 s both are over.
  At(0.04);
  EXPECT_FALSE(Ui().InitComplete);
  At(0.1);  // 0.0025 s and 0.05 s after the first frame
  EXPECT_TRUE(Ui().InitComplete);
  EXPECT_FALSE(Ui().hasDemo);
  EXPECT_EQ(GameObject::Find(game::CutsceneStages::kOpening), nullptr);
  EXPECT_EQ(Rig().Follow(), &Player()->GetTransform());
}

TEST_F(Cutscenes, BossLevelOpeningViewSwapsTheCheeringMenForTheEnemies) {
  Start(4);
  SecondSceneManager& scene = *SecondSceneManager::instance;
  GameObject* player = Player();
  GameObject& enemies = *GameObject::Find(game::LevelScene::kEnemyParent);
  // Only the thug and the boss on floor 1 are swapped. The thug on floor 0 is the enemy parent's
  // first child and stays active throughout.
  ASSERT_EQ(scene.RGDL_Characters.size(), 2u);  // the boss floor's thug and boss
  EXPECT_TRUE(enemies.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
  for (const auto& ragdoll : scene.RGDL_Characters) EXPECT_FALSE(ragdoll->ActiveSelf());
  ASSERT_EQ(scene._audioSources.size(), 3u);  // the boss, the princess and the man

  At(0.45);
  EXPECT_TRUE(scene.Characters->ActiveSelf());
  EXPECT_EQ(Rig().Follow(), &scene.CutSceneView->GetTransform());
  EXPECT_EQ(State(&scene.bossAnim->GetGameObject()), "Victory");
  EXPECT_EQ(State(&scene.pranceAnim->GetGameObject()), "Terrified");
  // Children without an animator are skipped. Which cheer a man gets is not fixed, so both 1 and 2
  // are accepted.
  for (GameObject* man : Children(scene.Characters))
    if (auto* animator = man->GetComponent<Animator>()) {
      const int victory = animator->GetInteger("Victory");
      EXPECT_TRUE(victory == 1 || victory == 2) << victory;
    }
  EXPECT_EQ(scene._audioSources[1]->Clip(), game::ClipBank::Shared().Clip(43));
  // At 1 s the swing has run about 0.87 s, as it began some 0.13 s after the first frame.
  At(1);  // the swing from one side of the floor to the other, a third of the way
  ExpectNear(Rig().FollowOffset(),
             Vec3::Lerp(scene.fromCutScene[0], scene.toCutScene[0], 0.87f / scene.cutSceneSpeed1), 0.15f);

  Settle();  // the voices, FirstViewDelay and the fade
  const double took = engine.GetClock().realTime - start_;
  // The four voice waits may take 0.1 to 0.5 s each, so only a range can be checked. Besides
  // FirstViewDelay, the rest takes from 0.73 s, with 0.02 s of slack, up to 2.5 s, with 0.1 s of
  // slack.
  EXPECT_GT(took, 0.05 + 0.1 * 4 + static_cast<double>(scene.FirstViewDelay) + 0.3 - 0.02);
  EXPECT_LT(took, 0.1 + 0.5 * 4 + static_cast<double>(scene.FirstViewDelay) + 0.3 + 0.1);
  EXPECT_FALSE(scene.Characters->ActiveSelf());
  for (const auto& ragdoll : scene.RGDL_Characters) EXPECT_TRUE(ragdoll->ActiveSelf());
  EXPECT_EQ(Rig().Follow(), &player->GetTransform());
  // The swapped-in enemies were inactive until now and need some frames to register. Checking
  // sooner would look at them before they have done so.
  Seconds(0.3);  // the enemies that took the men's places register on their floor
  for (const auto& ragdoll : scene.RGDL_Characters) EXPECT_FALSE(ragdoll->GetComponent<game::Enemy>()->dead);
}

TEST_F(Cutscenes, ARestartedBossLevelOnlySwapsTheCharacters) {
  Start(4);
  game::RunTimeUsed::Instance->demo = true;
  Start(4);
  SecondSceneManager& scene = *SecondSceneManager::instance;
  // No time has to pass: the swap is already done after the first frame, with no view shot before
  // it.
  EXPECT_FALSE(scene.Characters->ActiveSelf());
  for (const auto& ragdoll : scene.RGDL_Characters) EXPECT_TRUE(ragdoll->ActiveSelf());
  At(0.1);
  EXPECT_TRUE(Ui().InitComplete);
  EXPECT_EQ(Rig().Follow(), &Player()->GetTransform());
  EXPECT_EQ(State(&scene.pranceAnim->GetGameObject()), "Idle");
}

TEST_F(Cutscenes, ABossLevelWinPlaysTheRescueBeforeTheWinPanel) {
  Start(4);
  // The restart flag leaves out the opening view, so the win comes on a settled level with the
  // camera on the player.
  game::RunTimeUsed::Instance->demo = true;
  Start(4);
  Settle();
  SecondSceneManager& scene = *SecondSceneManager::instance;
  GameObject* player = Player();
  const double won = engine.GetClock().realTime;
  Ui().LevelFinish(1);
  EXPECT_FALSE(PanelShown(UiManager::kWinPanel));
  Seconds(0.25);  // 0.2 s into the fade the rescue begins
  EXPECT_EQ(Rig().Follow(), &scene.PranceCutScene->GetTransform());
  // Index 1 of the offsets belongs to the rescue; the opening view uses index 0.
  ExpectNear(Rig().FollowOffset(), scene.fromCutScene[1]);
  EXPECT_TRUE(scene.cage->ActiveSelf());
  // Waits are worked out from the moment of the win. This one ends 1.55 s after it, and as 0.25 s
  // have gone by, about 1.3 s remain.
  Seconds(won + 0.2 + 1.35 - engine.GetClock().realTime);  // the dance began, the cage went 0.2 s later
  EXPECT_TRUE(scene.effect->ActiveSelf());
  EXPECT_FALSE(scene.cage->ActiveSelf());
  for (GameObject* burst : Children(scene.CongratsPrt)) EXPECT_TRUE(burst->ActiveSelf());
  // Any of the four dances may be picked, so the state's name is built from the number found: 3
  // must lead to Dance3.
  const int dance = scene.pranceAnim->GetInteger("Victory");
  EXPECT_TRUE(dance >= 1 && dance <= 4) << dance;
  EXPECT_EQ(State(&scene.pranceAnim->GetGameObject()), "Dance" + std::to_string(dance));
  EXPECT_EQ(scene._audioSources[1]->Clip(), game::ClipBank::Shared().Clip(42));
  EXPECT_FLOAT_EQ(scene._audioSources[1]->MinDistance(), 50);
  EXPECT_FALSE(PanelShown(UiManager::kWinPanel));
  // The panel is still hidden 1.55 s after the win and must show VictoryDelay later. By then the
  // camera is back on the player too.
  Seconds(won + 0.2 + 1.3 + static_cast<double>(scene.VictoryDelay) + 0.05 - engine.GetClock().realTime);
  EXPECT_TRUE(PanelShown(UiManager::kWinPanel));
  EXPECT_EQ(Rig().Follow(), &player->GetTransform());
}

// The route ends at z = 24, so with no guards the stage is at 25.5. A guard at 26 moves it to
// 28.5. One at 31.5 would give 34, past the platform's end at 32, so it is held at 31, leaving one
// unit for the cage.
TEST(CutscenePlacement, ThePrincessStandsPastTheRouteEndBehindItsGuardsOnTheGround) {
  game::LevelData level = game::LevelFile::Parse(LevelText(4), "level_04.json");
  struct Case {
    const char* what;
    std::vector<game::LevelEnemy> enemies;
    float expectedZ;
  } cases[] = {
      {"nobody past the end: 1.5 past the last waypoint", {}, 25.5f},
      {"a guard past the end: 2.5 behind him", {{game::LevelEnemy::Kind::Boss, {0, 0, 26}, 1, true}}, 28.5f},
      {"a guard at the platform's end: as far as the cage stands whole on it",
       {{game::LevelEnemy::Kind::Boss, {0, 0, 31.5f}, 1, true}},
       31},
  };
  for (const Case& c : cases) {
    level.enemies = c.enemies;
    const game::LevelCutscene place = game::CutsceneStages::Placement(level);
    EXPECT_NEAR(place.position.z, c.expectedZ, 1e-4) << c.what;
    EXPECT_NEAR(place.heading, 0, 1e-4) << c.what;
  }
  // The last leg now runs from (0, 0, 20) to (10, 0, 20), along +x. A heading of 0 faces +z, so
  // this is 90 degrees.
  level.route.back() = {10, 0, 20};  // the last leg turns right
  level.enemies.clear();
  EXPECT_NEAR(game::CutsceneStages::Placement(level).heading, 90, 1e-3);
  // A place given in the level data wins over the computed one and is returned unchanged.
  level.cutscene = game::LevelCutscene{{1, 2, 3}, -45};
  EXPECT_EQ(game::CutsceneStages::Placement(level).position, (Vec3{1, 2, 3}));
}

namespace {

// Builds the figures in a bare scene without a level or cutscene manager, so a failure here points
// at the figures themselves. The king is added to an object that exists already, while the others
// create their own.
class Figures : public testsupport::EngineFixture {
 public:
  GameObject *princess = nullptr, *boss = nullptr, *man = nullptr, *king = nullptr, *cage = nullptr;

  void SetUp() override {
    LoadScene([this](Scene&) {
      princess = game::CutsceneFigures::Princess(nullptr);
      boss = game::CutsceneFigures::Boss(nullptr);
      man = game::CutsceneFigures::Man(game::EnemyKind::Heavy, nullptr);
      king = GameObject::Create("King");
      game::CutsceneFigures::King(*king);
      cage = game::CutsceneFigures::Cage(nullptr);
    });
  }

 protected:
  static std::string After(GameObject* figure, const std::function<void(Animator&)>& set) {
    auto* animator = figure->GetComponent<Animator>();
    set(*animator);
    // Stepping the animator by hand covers 25 × 0.02 = 0.5 s without running engine frames. If a
    // blend is still going on, the state it leads to is returned.
    for (int i = 0; i < 25; ++i) animator->Step(0.02f);  // past the blend
    return animator->IsInTransition() ? animator->NextState() : animator->CurrentState();
  }
  // Started sounds are counted by the audio sources the sound player holds, so a figure that has
  // made no sound gives 0.
  static int Sounds(GameObject* figure) {
    return static_cast<int>(figure->GetComponent<game::SoundPlayer>()->audioSources.size());
  }
};

}  // namespace

TEST_F(Figures, EachFigureTakesTheParametersItsCutsceneSets) {
  struct Case {
    // Pointers to members let the table name a figure without holding the object itself; `this->*`
    // picks it when the case runs. Figures are not reset in between, so the princess goes from
    // Terrified to Idle, then Dance3 and Dance4.
    GameObject* Figures::*figure;
    std::function<void(Animator&)> set;
    std::string state;
  } cases[] = {
      {&Figures::princess, [](Animator& a) { a.SetTrigger("Terrified"); }, "Terrified"},
      {&Figures::princess, [](Animator& a) { a.SetTrigger("Idle"); }, "Idle"},
      {&Figures::princess, [](Animator& a) { a.SetInteger("Victory", 3); }, "Dance3"},
      {&Figures::princess, [](Animator& a) { a.SetInteger("Victory", 4); }, "Dance4"},
      {&Figures::boss, [](Animator& a) { a.SetTrigger("Attack"); }, "Attack"},
      {&Figures::boss, [](Animator& a) { a.SetTrigger("GOGO"); }, "GOGO"},
      {&Figures::boss, [](Animator& a) { a.SetTrigger("Victory"); }, "Victory"},
      {&Figures::man, [](Animator& a) { a.SetTrigger("Run"); }, "Run"},
      {&Figures::man, [](Animator& a) { a.SetInteger("Victory", 1); }, "Victory1"},
      {&Figures::man, [](Animator& a) { a.SetInteger("Victory", 2); }, "Victory2"},
      {&Figures::king, [](Animator& a) { a.SetTrigger("Celebrate"); }, "Celebrate"},
      {&Figures::king, [](Animator& a) { a.SetTrigger("Idle2"); }, "Idle2"},
  };
  // In the order the cutscenes set them.
  for (const Case& c : cases) EXPECT_EQ(After(this->*c.figure, c.set), c.state);
  for (GameObject* figure : {princess, boss, man, king}) {
    // A clip that animates a part the figure lacks would be listed here. The audio source is
    // needed because the cutscenes set clips on it directly.
    EXPECT_TRUE(figure->GetComponent<Animator>()->MissingParts().empty()) << figure->Name();
    EXPECT_NE(figure->GetComponent<AudioSource>(), nullptr) << figure->Name();
  }
  // The cutscenes find these by child index, so the order of children is part of the contract.
  // Both start hidden until their moment comes.
  EXPECT_EQ(man->GetTransform().GetChild(0)->GetGameObject().Name(), "RunDust");
  EXPECT_FALSE(man->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
  EXPECT_EQ(cage->GetTransform().GetChild(2)->GetGameObject().Name(), "Landed");
  EXPECT_FALSE(cage->GetTransform().GetChild(2)->GetGameObject().ActiveSelf());
}

TEST_F(Figures, TheirMovesPlayTheirSoundKinds) {
  // The men's running steps, the boss's roar and the king's hop come from their clips' events.
  After(man, [](Animator& a) { a.SetTrigger("Run"); });
  After(boss, [](Animator& a) { a.SetTrigger("GOGO"); });
  After(king, [](Animator& a) { a.SetTrigger("Celebrate"); });
  // Together with the 25 steps in After, each figure plays 45 × 0.02 = 0.9 s. Steps and hops may
  // sound several times in that span, but the roar exactly once.
  for (int i = 0; i < 20; ++i)
    for (GameObject* figure : {man, boss, king}) figure->GetComponent<Animator>()->Step(0.02f);
  EXPECT_GE(Sounds(man), 1);
  EXPECT_EQ(Sounds(boss), 1);
  EXPECT_GE(Sounds(king), 1);
  EXPECT_EQ(Sounds(princess), 0);
  const auto& roar = game::ClipBank::Shared().CharacterSounds(game::ClipBank::Voice::Boss,
                                                              game::SoundEffects::SfxType::Boss);
  const AudioClipPtr played = boss->GetComponent<game::SoundPlayer>()->audioSources.front()->Clip();
  // The roar may be any clip of the boss's set, so membership is checked and not one fixed clip.
  EXPECT_NE(std::find(roar.begin(), roar.end(), played), roar.end());
}

TEST_F(Cutscenes, TheKingStandsOnTheStageWhereTheRewardPickerLooksForHim) {
  Start(2);
  // The king is reached by child index, fifth child and then its second, just as the picker looks
  // for him. Putting another object before him on the stage would break this path.
  GameObject* king =
      &GameObject::Find("Shop3DItems")->GetTransform().GetChild(4)->GetChild(1)->GetGameObject();
  EXPECT_EQ(king->Name(), "King");
  EXPECT_FALSE(king->ActiveSelf());  // shown by the picker
  king->SetActive(true);
  auto* animator = king->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // The idle state must be set as soon as he is activated, as no frame has run yet.
  EXPECT_EQ(animator->CurrentState(), "Idle2");
  animator->SetTrigger("Celebrate");
  Frames(2);
  // Two frames are too few to count on the blend being over, so the state being entered is
  // accepted as well.
  EXPECT_EQ(animator->IsInTransition() ? animator->NextState() : animator->CurrentState(), "Celebrate");
}
