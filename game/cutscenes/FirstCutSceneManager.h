#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/cutscenes/CutsceneCamera.h"

namespace game {

// The opening cutscene of the first level of each group of four: the camera on the captive princess,
// the cage falling on her, the boss showing up and roaring, his men running off, then the camera back on
// the player and the level's user interface. Present only in the scenes that play it; the level flow
// calls Init or destroys this object to skip it, and it destroys itself when it ends.
class FirstCutSceneManager : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  static FirstCutSceneManager* instance;
  static FirstCutSceneManager* Instance() { return instance; }

  // Animation ids of the three camera moves.
  static constexpr int kShot0Id = 340;
  static constexpr int kShot1Id = 341;
  static constexpr int kShot2Id = 342;
  // The cage's child switched on when it lands, and each man's child switched on when he runs.
  static constexpr int kCageLanded = 2;
  static constexpr int kManRunEffect = 0;

  ObjectRef Prances;
  engine::Handle<engine::Animator> prancesAnim;
  ObjectRef cage;
  ObjectRef boss;
  engine::Handle<engine::Animator> bossAnim;
  engine::Handle<engine::AudioSource> bossAudioSource;
  ObjectRef Enemys;
  ObjectRef CutSceneView;
  std::vector<engine::Vec3> fromCutScene;
  std::vector<engine::Vec3> toCutScene;
  float CutSceneSpeed = 1;
  float finalSpeed = 1;
  int cutSceneIndex = 0;
  ObjectRef defaultTarget;
  engine::Vec3 _defaultOffset;

  void Awake() override;
  void OnDestroy() override;
  void Init();

  const CutsceneCamera& Camera() const { return camera_; }

 private:
  engine::Routine CutScene();
  engine::Routine Closing();

  CutsceneCamera camera_;
};

}  // namespace game
