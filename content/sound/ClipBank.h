#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/feedback/KX_AudioClip.h"
#include "game/feedback/SoundEffects.h"

namespace game {

// Every sound of the game, synthesized by code: the 44 clips of the clip table by id, the enemies' hit,
// death and yell sets, the walking loop, the gun shots, the blasts and the falling screams.
class ClipBank {
 public:
  static constexpr int kClipCount = 44;
  // The voices of the characters' sound sets.
  enum class Voice { Man, Boss, Princess };

  ClipBank();
  // The bank of this run, built on first use (the start-up builds it once, before the first scene).
  static const ClipBank& Shared();

  // Throws std::out_of_range naming the id for an id outside 0..43.
  const engine::AudioClipPtr& Clip(int id) const;
  const std::vector<engine::AudioClipPtr>& Clips() const { return clips_; }
  // All 44 clips are there and hold sound.
  bool Complete() const;

  const std::vector<engine::AudioClipPtr>& EnemyHits() const { return enemyHits_; }
  const std::vector<engine::AudioClipPtr>& EnemyDeaths() const { return enemyDeaths_; }
  const std::vector<engine::AudioClipPtr>& EnemyYells() const { return enemyYells_; }
  const std::vector<engine::AudioClipPtr>& GunShots() const { return gunShots_; }
  const std::vector<engine::AudioClipPtr>& Blasts() const { return blasts_; }
  const std::vector<engine::AudioClipPtr>& FallingScreams() const { return fallingScreams_; }
  // Footsteps that repeat seamlessly when looped.
  const engine::AudioClipPtr& WalkingLoop() const { return walkingLoop_; }
  // The alternatives of one sound kind of a character's sound set in `voice`: a hop's "hup!", running
  // steps (Parkur), a blow's swish and grunt, the boss's roar, a fall's "whoa!" and a startled "oh!".
  const std::vector<engine::AudioClipPtr>& CharacterSounds(Voice voice, SoundEffects::SfxType kind) const;
  // A SoundPlayer's entries for every sound kind in `voice`, at even pitch and without fade-out.
  std::vector<KX_AudioClip> SoundSet(Voice voice) const;

 private:
  std::vector<engine::AudioClipPtr> clips_;
  std::vector<engine::AudioClipPtr> enemyHits_, enemyDeaths_, enemyYells_, gunShots_, blasts_,
      fallingScreams_;
  engine::AudioClipPtr walkingLoop_;
  static constexpr int kSoundKinds = 6;
  std::array<std::array<std::vector<engine::AudioClipPtr>, kSoundKinds>, 3> characterSounds_;
};

}  // namespace game
