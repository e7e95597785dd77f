#include "engine/render/MaterialTweens.h"

#include "engine/core/tween/ObjectTweens.h"
#include "engine/render/Renderer.h"

namespace engine::Tweens {

namespace {
// The entry as it stands now (null when the list has shrunk since the tween was made).
Material* Entry(const Handle<Renderer>& renderer, uint32_t index) {
  const auto& materials = renderer->SharedMaterials();
  return index < materials.size() ? materials[index].get() : nullptr;
}
}  // namespace

std::shared_ptr<ValueTween<Color>> MaterialColor(Renderer& renderer, uint32_t index, Color end,
                                                 float duration) {
  const Handle<Renderer> h(&renderer);
  return ToOn(
      renderer,
      [h, index] {
        const Material* material = Entry(h, index);
        return material ? material->GetColor() : Color::White();
      },
      [h, index](Color c) {
        if (Material* material = Entry(h, index)) material->SetColor(c);
      },
      end, duration);
}

}  // namespace engine::Tweens
