/*
 * Keeps layers in one process-wide list of pointers it does not own; null and repeated
 * registrations are ignored.
 */
#include "engine/render/RenderLayer.h"

#include <algorithm>
#include <vector>

#include "engine/render/RenderLayerRegistry.h"

namespace engine {

namespace {
// Built on first use, so a registration during static initialisation finds it ready.
std::vector<RenderLayer*>& Layers() {
  static std::vector<RenderLayer*> layers;
  return layers;
}
}  // namespace

void RegisterRenderLayer(RenderLayer* layer) {
  if (layer && std::find(Layers().begin(), Layers().end(), layer) == Layers().end())
    Layers().push_back(layer);
}

void UnregisterRenderLayer(RenderLayer* layer) {
  std::erase(Layers(), layer);
}

std::vector<RenderLayer*> RegisteredRenderLayers() {
  return Layers();
}

}  // namespace engine
