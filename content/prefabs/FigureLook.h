#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

// How the figures that are not enemies look, in the enemies' chunky style: the princess (pink gown,
// golden hair and a tiara), the king (red robe with white fur, a crown and a beard), and the iron cage.
class FigureLook {
 public:
  enum class Who { Princess, King };

  // Adds the renderer of body part `part` (an EnemyBody::Part) of a figure whose box there is `size`.
  static void Dress(engine::GameObject& piece, int part, engine::Vec3 size, Who who);
  // The cage's pieces as renderers on `bars` (the bars and the floor ring) and `roof` (the roof and its
  // hanging ring); the cage stands `height` tall on a square `width` wide, pivot at the bottom centre.
  static void DressCage(engine::GameObject& bars, engine::GameObject& roof, float width, float height);
  // A padlock on the cage's door, as a renderer on `lock`.
  static void DressPadlock(engine::GameObject& lock);
};

}  // namespace game
