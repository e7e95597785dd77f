#pragma once

#include "engine/render/Image.h"

namespace game {

// The game's icon for desktops and package menus: an enemy's chunky head caught in a bright rope loop on
// a sky-blue tile, drawn by code like every other picture of the game.
engine::Image DrawAppIcon(int size);

}  // namespace game
