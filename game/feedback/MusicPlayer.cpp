/*
 * Compares the track the level's state calls for with the current one each frame, and switches
 * only when they differ. Wanted decides without changing anything; Play records the choice in
 * playing_ and stingPlayed_, which Wanted reads on the next frame.
 */
#include "game/feedback/MusicPlayer.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/UiManager.h"

namespace game {

MusicPlayer::Track MusicPlayer::Wanted() const {
  const UiManager* ui = UiManager::instance;
  if (!ui) return Track::Calm;
  if (ui->FinishGame) {
    if (!stingPlayed_) {
      const GameManager* game = GameManager::instance;
      return game && game->loseGame ? Track::LoseSting : Track::WinSting;
    }
    // The sting has been started: keep asking for it while it sounds, so Update does not cut it
    // off, then fall back to the calm loop.
    const engine::AudioSource* source = audioSource.Get();
    const bool stingSounds =
        (playing_ == Track::WinSting || playing_ == Track::LoseSting) && source && source->IsPlaying();
    return stingSounds ? playing_ : Track::Calm;
  }
  const auto& panels = ui->UiPanel;
  const size_t inPlay = UiManager::kInPlayPanel;
  const bool playing = inPlay < panels.size() && panels[inPlay] && panels[inPlay]->ActiveInHierarchy();
  return playing ? Track::Lively : Track::Calm;
}

void MusicPlayer::Update() {
  const Track wanted = Wanted();
  if (wanted != playing_) Play(wanted);
}

void MusicPlayer::Play(Track track) {
  // Recorded before the checks below, so a missing source or clip is not retried every frame.
  playing_ = track;
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  const bool sting = track == Track::WinSting || track == Track::LoseSting;
  stingPlayed_ = stingPlayed_ || sting;
  // Indexed by Track, so the order must match the enum, with None first.
  const engine::AudioClipPtr* clips[] = {nullptr, &calm, &lively, &winSting, &loseSting};
  const engine::AudioClipPtr* clip = clips[static_cast<int>(track)];
  source->Stop();
  if (!clip || !*clip) return;
  source->SetClip(*clip);
  source->SetLoop(!sting);
  source->SetVolume(sting ? kStingVolume : kLoopVolume);
  source->Play();
}

}  // namespace game
