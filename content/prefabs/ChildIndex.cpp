/*
 * Checks a built child's place by reading its sibling index at the moment of the call, so it
 * vouches for the order so far; a parentless object is refused first, because the mismatch message
 * needs the parent's name.
 */
#include "content/prefabs/ChildIndex.h"

#include <stdexcept>
#include <string>

namespace game {

engine::GameObject& ChildIndex::Expect(engine::GameObject& child, int index) {
  const engine::Transform* parent = child.GetTransform().Parent();
  if (!parent)
    throw std::logic_error("\"" + child.Name() + "\" has no parent, but the game reads it as child " +
                           std::to_string(index));
  const int at = child.GetTransform().SiblingIndex();
  if (at != index)
    throw std::logic_error("\"" + child.Name() + "\" is child " + std::to_string(at) + " of \"" +
                           parent->GetGameObject().Name() + "\", but the game reads it as child " +
                           std::to_string(index));
  return child;
}

}  // namespace game
