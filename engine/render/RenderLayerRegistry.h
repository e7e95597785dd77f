#pragma once

#include <vector>

#include "engine/render/RenderLayer.h"

namespace engine {

// A copy of the registered layers in registration order, so a layer may unregister while being called.
std::vector<RenderLayer*> RegisteredRenderLayers();

}  // namespace engine
