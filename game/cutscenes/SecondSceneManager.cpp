/*
 * Runs two separate camera scenes on one rig: Init starts Opening, with CharacterRoutine beside
 * it, and VictoryDance starts Rescue. Both save the camera, frame a view, run an endless yo-yo on
 * the offset, kill it by id and restore the camera. Opening ends by swapping the animated
 * characters for the enemies, which ActivateNoDemo does directly when the scene is not played. The
 * voice sources are shared too: Opening gives them their clips, and Rescue later reuses the second
 * one.
 */
#include "game/cutscenes/SecondSceneManager.h"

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

SecondSceneManager* SecondSceneManager::instance = nullptr;

namespace {
constexpr int kPrincessClip = 43;
constexpr int kRescueClip = 42;
constexpr int kManVoices = 6;  // clips 0 to 5
constexpr float kRescueMinDistance = 50;
constexpr float kRescueMaxDistance = 200;
constexpr float kFadeSpeed = 0.25f;

// A random pause of 0.1 to 0.5 s that keeps the voices from starting in step.
float Gap() {
  return engine::Random::Global().Range(0.1f, 0.5f);
}
}  // namespace

void SecondSceneManager::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
  camera_.Find();
  // Root motion stays off until Rescue turns it on for the dance, so that until then her
  // animations do not move her object.
  if (pranceAnim) pranceAnim->SetApplyRootMotion(false);
}

void SecondSceneManager::Init() {
  StartRoutine(Opening());
  camera_.Save(defaultTarget, _defaultOffset);
  camera_.Frame(CutSceneView.Get(), CutsceneCamera::Entry(fromCutScene, 0));
}

engine::Routine SecondSceneManager::Opening() {
  co_await engine::WaitForSeconds(0.05f);
  if (bossAnim) bossAnim->SetTrigger("Victory");
  if (pranceAnim) pranceAnim->SetTrigger("Terrified");
  StartRoutine(CharacterRoutine());
  // The view is framed again but not saved again: a Save here would record the cutscene view as
  // the target to return to.
  camera_.Frame(CutSceneView.Get(), CutsceneCamera::Entry(fromCutScene, 0));
  camera_.TweenOffset(GetGameObject(), CutsceneCamera::Entry(toCutScene, 0), cutSceneSpeed1, kOpeningShotId,
                      true);

  engine::Random& random = engine::Random::Global();
  // The position in the list decides the voice: with four sources, the first gets a random entry
  // of audios, the second the princess clip, and the last two a random clip from 0 to 5. An empty
  // slot is skipped but still counts, so the others keep their roles.
  for (size_t k = 0; k < _audioSources.size(); ++k) {
    engine::AudioSource* source = _audioSources[k].Get();
    if (!source) continue;
    if (k == 0) {
      if (!audios.empty())
        source->SetClip(audios[static_cast<size_t>(random.Range(0, static_cast<int>(audios.size())))]);
    } else if (AudioManager::instance) {
      source->SetClip(AudioManager::instance->GetAudio(k == 1 ? kPrincessClip : random.Range(0, kManVoices)));
    }
  }
  co_await engine::WaitForSeconds(Gap());
  for (const auto& voice : _audioSources) {
    if (engine::AudioSource* source = voice.Get()) source->Play();
    // An empty slot also takes its pause. Four slots make five pauses with the one before the
    // loop, so 0.5 to 2.5 s pass before FirstViewDelay begins.
    co_await engine::WaitForSeconds(Gap());
  }
  co_await engine::WaitForSeconds(FirstViewDelay);

  if (FadeManager::instance) FadeManager::instance->JustFade(0, kFadeSpeed);
  co_await engine::WaitForSeconds(0.3f);
  SwapCharacters();
  // The yo-yo has no end of its own and would keep overwriting the follow offset, so it is killed
  // before Restore.
  Tweens::Kill(kOpeningShotId);
  camera_.Restore(defaultTarget.Get(), _defaultOffset);
  if (UiManager::instance) UiManager::instance->EnableIt();
  if (FadeManager::instance) FadeManager::instance->JustFade(1, kFadeSpeed);
}

engine::Routine SecondSceneManager::CharacterRoutine() {
  GameObject* characters = Characters.Get();
  if (!characters) co_return;
  // The children are copied into handles because the loop waits between them: the hierarchy may
  // change meanwhile, and a child that is gone by its turn is skipped.
  std::vector<engine::Handle<GameObject>> children;
  for (engine::Transform* child : characters->GetTransform().Children())
    children.emplace_back(&child->GetGameObject());
  for (const auto& child : children) {
    if (!child) continue;
    // The upper bound is excluded, so the value is 1 or 2; the princess's range of 1 to 5 in
    // Rescue gives 1 to 4.
    if (auto* animator = child->GetComponent<engine::Animator>())
      animator->SetInteger("Victory", engine::Random::Global().Range(1, 3));
    co_await engine::WaitForSeconds(engine::Random::Global().Range(0.01f, 0.15f));
  }
}

void SecondSceneManager::SwapCharacters() {
  if (GameObject* characters = Characters.Get()) characters->SetActive(false);
  for (const ObjectRef& enemy : RGDL_Characters)
    if (GameObject* e = enemy.Get()) e->SetActive(true);
}

void SecondSceneManager::ActivateNoDemo() {
  SwapCharacters();
}

void SecondSceneManager::VictoryDance() {
  StartRoutine(Rescue());
}

engine::Routine SecondSceneManager::Rescue() {
  if (GameObject* characters = Characters.Get()) characters->SetActive(false);
  // Target and offset are saved afresh, as the player may have moved on since the opening. The
  // look-at offset and damping stay those of the first save, or are taken now if Init never ran.
  camera_.Save(defaultTarget, _defaultOffset);
  camera_.Frame(PranceCutScene.Get(), CutsceneCamera::Entry(fromCutScene, 1));
  co_await engine::WaitForSeconds(0.1f);

  if (pranceAnim) pranceAnim->SetTrigger("Idle");
  if (FadeManager::instance) FadeManager::instance->JustFade(1, kFadeSpeed);
  co_await engine::WaitForSeconds(1);

  if (pranceAnim) {
    pranceAnim->SetApplyRootMotion(true);
    pranceAnim->SetInteger("Victory", engine::Random::Global().Range(1, 5));
  }
  // The second source is the princess's. A shorter list leaves it null and the rescue goes on
  // without her voice.
  engine::AudioSource* voice = _audioSources.size() > 1 ? _audioSources[1].Get() : nullptr;
  if (voice && AudioManager::instance) {
    voice->SetClip(AudioManager::instance->GetAudio(kRescueClip));
    voice->SetDistances(kRescueMinDistance, kRescueMaxDistance);
  }
  if (GameObject* e = effect.Get()) e->SetActive(true);
  co_await engine::WaitForSeconds(0.2f);

  if (voice) voice->Play();
  if (GameObject* c = cage.Get()) c->SetActive(false);
  camera_.TweenOffset(GetGameObject(), CutsceneCamera::Entry(toCutScene, 1), cutSceneSpeed2, kRescueShotId,
                      true);
  if (GameObject* congrats = CongratsPrt.Get())
    for (engine::Transform* child : congrats->GetTransform().Children())
      child->GetGameObject().SetActive(true);
  co_await engine::WaitForSeconds(VictoryDelay);

  // As in Opening, the endless move has to stop before the camera is handed back, and the finish
  // panel follows once the view is restored.
  Tweens::Kill(kRescueShotId);
  camera_.Restore(defaultTarget.Get(), _defaultOffset);
  if (UiManager::instance) UiManager::instance->ShowFinishPanel();
}

}  // namespace game
