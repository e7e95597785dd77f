/*
 * Plays a timed cutscene as two chained routines: Init saves and frames the camera and starts
 * CutScene, which ends by starting Closing. The three camera moves share one follow offset, so
 * each earlier tween is killed by its id around the start of the next. Counted from Init, the cage
 * drops at 2.1 s, the boss appears at 3.1 s, the men run at 8.6 s and the camera returns at about
 * 11.45 s. Missing scene objects are skipped without changing that timing.
 */
#include "game/cutscenes/FirstCutSceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/tween/ObjectTweens.h"
#include "game/feedback/AudioManager.h"
#include "game/flow/FadeManager.h"
#include "game/flow/UiManager.h"

namespace game {

using engine::GameObject;
using engine::Vec3;
namespace Tweens = engine::Tweens;

FirstCutSceneManager* FirstCutSceneManager::instance = nullptr;

namespace {
constexpr int kCageClip = 39;
constexpr int kPrincessClip = 43;
constexpr int kBossShowsUpClip = 37;
constexpr int kBossGoClip = 38;
constexpr int kManVoices = 6;  // clips 0 to 5
constexpr float kCageDrop = 20;
constexpr float kCageFall = 0.5f;
constexpr float kViewStepBack = 3;
constexpr float kFadeSpeed = 0.25f;

void PlayClip(engine::AudioSource* source, int id) {
  if (!source || !AudioManager::instance) return;
  source->SetClip(AudioManager::instance->GetAudio(id));
  source->Play();
}

}  // namespace

void FirstCutSceneManager::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
  camera_.Find();
  if (GameObject* princess = Prances.Get()) prancesAnim = princess->GetComponent<engine::Animator>();
  if (GameObject* b = boss.Get()) {
    bossAnim = b->GetComponent<engine::Animator>();
    bossAudioSource = b->GetComponent<engine::AudioSource>();
  }
}

void FirstCutSceneManager::OnDestroy() {
  // The pointer is cleared only while it still names this object, so a manager that has since
  // registered itself stays reachable.
  if (instance == this) instance = nullptr;
}

void FirstCutSceneManager::Init() {
  // The routine begins with a wait, so the save and the framing below are done before its first
  // tween moves the offset. Save has to come before Frame, or the cutscene view would be stored as
  // the gameplay target.
  StartRoutine(CutScene());
  camera_.Save(defaultTarget, _defaultOffset);
  camera_.Frame(CutSceneView.Get(), CutsceneCamera::Entry(fromCutScene, cutSceneIndex));
}

engine::Routine FirstCutSceneManager::CutScene() {
  co_await engine::WaitForSeconds(0.1f);
  camera_.TweenOffset(GetGameObject(), CutsceneCamera::Entry(toCutScene, 0), CutSceneSpeed, kShot0Id, true);
  co_await engine::WaitForSeconds(2);

  if (GameObject* c = cage.Get()) {
    engine::Transform& t = c->GetTransform();
    // The cage's place in the scene is its landing spot. With a height of 1 it is lifted to 21,
    // shown there, and then brought back down to 1 in half a second.
    const float landing = t.LocalPosition().y;
    t.SetLocalPosition(t.LocalPosition() + Vec3(0, kCageDrop, 0));
    c->SetActive(true);
    Tweens::LocalMove(t, {t.LocalPosition().x, landing, t.LocalPosition().z}, kCageFall)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([ref = cage] {
          if (GameObject* lock = engine::ChildOf(ref.Get(), kCageLanded)) lock->SetActive(true);
        });
  }
  if (AudioManager::instance) AudioManager::instance->Play(kCageClip);
  if (prancesAnim) prancesAnim->SetTrigger("Terrified");
  co_await engine::WaitForSeconds(1);

  if (GameObject* princess = Prances.Get())
    PlayClip(princess->GetComponent<engine::AudioSource>(), kPrincessClip);
  cutSceneIndex = 1;
  if (GameObject* view = CutSceneView.Get()) {
    engine::Transform& t = view->GetTransform();
    // The camera follows this object, so moving it from, say, z 10 to z 7 carries the shot along
    // while the offset tween runs on top.
    Tweens::LocalMoveZ(t, t.LocalPosition().z - kViewStepBack, 0.5f)->SetEase(engine::Ease::Linear);
  }
  // The second shot starts from its own offset. The endless tween of the first shot is killed
  // below with no wait in between, so it gets no later frame in which to overwrite this value.
  camera_.SetOffset(CutsceneCamera::Entry(fromCutScene, 1));
  if (GameObject* b = boss.Get()) b->SetActive(true);
  PlayClip(bossAudioSource.Get(), kBossShowsUpClip);
  Tweens::Kill(kShot0Id);
  camera_.TweenOffset(GetGameObject(), CutsceneCamera::Entry(toCutScene, 1), CutSceneSpeed, kShot1Id, false);
  cutSceneIndex = 2;
  if (bossAnim) bossAnim->SetTrigger("Attack");
  co_await engine::WaitForSeconds(3);

  if (bossAnim) bossAnim->SetTrigger("GOGO");
  PlayClip(bossAudioSource.Get(), kBossGoClip);
  co_await engine::WaitForSeconds(1);

  // The second shot has had 4 s by now; a longer CutSceneSpeed is cut off here. The third shot
  // sets no starting offset and so carries on from wherever the second one stopped.
  Tweens::Kill(kShot1Id);
  camera_.TweenOffset(GetGameObject(), CutsceneCamera::Entry(toCutScene, 2), finalSpeed, kShot2Id, false);
  co_await engine::WaitForSeconds(1.5f);

  if (GameObject* men = Enemys.Get()) {
    for (engine::Transform* child : men->GetTransform().Children()) {
      GameObject& man = child->GetGameObject();
      auto* animator = man.GetComponent<engine::Animator>();
      if (animator) animator->SetTrigger("Run");
      PlayClip(man.GetComponent<engine::AudioSource>(), engine::Random::Global().Range(0, kManVoices));
      if (GameObject* run = engine::ChildOf(&man, kManRunEffect)) run->SetActive(true);
      if (animator) animator->SetApplyRootMotion(true);
    }
  }
  StartRoutine(Closing());
}

engine::Routine FirstCutSceneManager::Closing() {
  co_await engine::WaitForSeconds(2.5f);
  if (FadeManager::instance) FadeManager::instance->JustFade(0, kFadeSpeed);
  co_await engine::WaitForSeconds(0.35f);
  // The last tween must be gone before the camera is handed back, or it could go on writing the
  // follow offset that Restore has just set.
  Tweens::Kill(kShot2Id);
  camera_.Restore(defaultTarget.Get(), _defaultOffset);
  if (UiManager::instance) UiManager::instance->EnableIt();
  if (FadeManager::instance) FadeManager::instance->JustFade(1, kFadeSpeed);
  // Destruction comes last because the routine, the saved target and the camera rig all belong to
  // this object.
  engine::Destroy(&GetGameObject());
}

}  // namespace game
