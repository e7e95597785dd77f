/*
 * Makes a sequence in pooled memory and registers it with the shared manager.
 */
#include "engine/core/tween/Tweens.h"

namespace engine::Tweens {

SequencePtr Sequence() {
  auto sequence = std::allocate_shared<engine::Sequence>(PoolAllocator<engine::Sequence>());
  TweenManager::Instance().Add(sequence);
  return sequence;
}

}  // namespace engine::Tweens
