#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/VirtualCamera.h"

namespace game {

// The level's virtual camera as the cutscenes drive it: found by its scene object name, pointed at a
// target with a follow offset, and given back to what it followed before. The gameplay rig also looks a
// little ahead of its target and smooths its moves; a cutscene frames its targets head-on and cuts
// between shots, and the rig gets both settings back when the cutscene hands it back.
class CutsceneCamera {
 public:
  // The scene object of the level's virtual camera.
  static constexpr const char* kObjectName = "GamePlayCamera";

  // Entry `index` of a list of shot offsets; zero past its end.
  static engine::Vec3 Entry(const std::vector<engine::Vec3>& offsets, size_t index) {
    return index < offsets.size() ? offsets[index] : engine::Vec3::Zero();
  }

  // Finds the camera; an empty rig when the scene has none (every call then does nothing).
  void Find();
  engine::VirtualCamera* Get() const { return camera_.Get(); }

  // The follow target and follow offset now, kept for Restore.
  void Save(engine::Handle<engine::GameObject>& target, engine::Vec3& offset);
  // Follows and looks at `target` from `offset`, at once.
  void Frame(engine::GameObject* target, engine::Vec3 offset);
  void SetOffset(engine::Vec3 offset);
  engine::Vec3 Offset() const;
  // Tweens the follow offset to `to` in `duration` seconds, linear, once or as an endless yo-yo, under
  // animation id `id`, for as long as `owner` lives (the camera must live as long).
  void TweenOffset(const engine::Object& owner, engine::Vec3 to, float duration, int id, bool yoyo);
  // Follows and looks at `target` from `offset` again, with the gameplay settings, at once.
  void Restore(engine::GameObject* target, engine::Vec3 offset);

 private:
  void Point(engine::GameObject* target, engine::Vec3 offset);

  engine::Handle<engine::VirtualCamera> camera_;
  engine::Vec3 lookAhead_;
  float damping_ = 0;
  bool saved_ = false;
};

}  // namespace game
