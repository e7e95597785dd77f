/*
 * Plays a cue only when its condition turns from false to true; the first pass merely records the
 * starting states.
 */
#include "game/feedback/SoundCues.h"

namespace game {

void SoundCues::LateUpdate() {
  for (Cue& cue : cues) {
    const bool now = cue.when && cue.when();
    if (now && !cue.was && watching_)
      if (SoundPlayer* sounds = player.Get()) sounds->PlaySound(cue.kind);
    cue.was = now;
  }
  watching_ = true;
}

}  // namespace game
