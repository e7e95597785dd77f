/*
 * Lists the enabled lights in enabling order; the first is the sun, and disabling it passes the
 * role to the next.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<Light*> g_lights;
}

void Light::OnEnable() {
  g_lights.push_back(this);
}
void Light::OnDisable() {
  std::erase(g_lights, this);
}
Light* Light::Sun() {
  return g_lights.empty() ? nullptr : g_lights.front();
}
Vec3 Light::Direction() const {
  return GetTransform().Forward();
}

}  // namespace engine
