/*
 * Renames the direct children "0", "1", "2" and so on in sibling order, overwriting their old
 * names; deeper descendants keep theirs.
 */
#include "game/player/SetNamesByOrder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void SetNamesByOrder::SetNamesByOrderNow() {
  for (int k = 0; k < GetTransform().ChildCount(); ++k)
    GetTransform().GetChild(k)->GetGameObject().SetName(std::to_string(k));
}

}  // namespace game
