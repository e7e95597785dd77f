#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

// The level's music, on an audio source of its own so that sound effects never cut it off: the calm
// loop on the start screen, in the shop and on the other menus, the lively loop in play, and when the
// level ends the win or the loss sting, after which the calm loop comes back. It plays through the
// listener like every sound, so the sound switch, --mute and pause apply to it as they do to the rest.
class MusicPlayer : public engine::Component {
 public:
  enum class Track { None, Calm, Lively, WinSting, LoseSting };

  static constexpr float kLoopVolume = 0.35f;
  static constexpr float kStingVolume = 0.6f;

  engine::Handle<engine::AudioSource> audioSource;
  engine::AudioClipPtr calm, lively, winSting, loseSting;

  void Update() override;
  Track Playing() const { return playing_; }

 private:
  // What the level's state calls for now.
  Track Wanted() const;
  void Play(Track track);

  Track playing_ = Track::None;
  bool stingPlayed_ = false;
};

}  // namespace game
