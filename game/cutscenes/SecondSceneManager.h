#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/cutscenes/CutsceneCamera.h"

namespace game {

// The two short scenes of a boss level: the opening view (the boss celebrating, the princess cowering in
// her cage, his men cheering one after another, then the animated men swapped for the playable ragdoll
// enemies) and, after the win, the rescue (the cage gone, the princess dancing among celebration
// effects, then the win panel). Present only in boss levels; it lives as long as its scene.
class SecondSceneManager : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  static SecondSceneManager* instance;
  static SecondSceneManager* Instance() { return instance; }

  // Animation ids of the camera moves of the opening view and of the rescue.
  static constexpr int kOpeningShotId = 340;
  static constexpr int kRescueShotId = 341;

  engine::Handle<engine::Animator> pranceAnim;
  engine::Handle<engine::Animator> bossAnim;
  ObjectRef CutSceneView;
  ObjectRef PranceCutScene;
  std::vector<engine::Vec3> fromCutScene;
  std::vector<engine::Vec3> toCutScene;
  float cutSceneSpeed1 = 1;
  float cutSceneSpeed2 = 1;
  float FirstViewDelay = 1;
  float VictoryDelay = 3;
  std::vector<engine::AudioClipPtr> audios;
  std::vector<engine::Handle<engine::AudioSource>> _audioSources;
  ObjectRef effect;
  ObjectRef CongratsPrt;
  ObjectRef Characters;
  std::vector<ObjectRef> RGDL_Characters;
  ObjectRef cage;
  ObjectRef defaultTarget;
  engine::Vec3 _defaultOffset;

  void Awake() override;
  void Init();
  void ActivateNoDemo();
  void VictoryDance();

  const CutsceneCamera& Camera() const { return camera_; }

 private:
  engine::Routine Opening();
  engine::Routine CharacterRoutine();
  engine::Routine Rescue();
  void SwapCharacters();

  CutsceneCamera camera_;
};

}  // namespace game
