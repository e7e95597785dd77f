#include "engine/core/tween/Tweens.h"

namespace engine::Tweens {

SequencePtr Sequence() {
  auto sequence = std::make_shared<engine::Sequence>();
  TweenManager::Instance().Add(sequence);
  return sequence;
}

}  // namespace engine::Tweens
