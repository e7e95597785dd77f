#pragma once

#include "engine/audio/AudioClip.h"

namespace game {

// The game's music, synthesized by code like its sound effects: a calm loop for the start screen and the
// menus, a lively one for play, and a short sting for a won and for a lost level.
class MusicBank {
 public:
  MusicBank();
  // The music of this run, built on first use.
  static const MusicBank& Shared();

  const engine::AudioClipPtr& Calm() const { return calm_; }
  const engine::AudioClipPtr& Lively() const { return lively_; }
  const engine::AudioClipPtr& WinSting() const { return winSting_; }
  const engine::AudioClipPtr& LoseSting() const { return loseSting_; }

 private:
  engine::AudioClipPtr calm_, lively_, winSting_, loseSting_;
};

}  // namespace game
