#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

// The new-gun offer of a level: switches the level's canvas to the camera that shows the offered gun in
// 3D and back. Two of its children are that 3D view; they show while the offer does.
class TakeNewGun : public engine::Component {
 public:
  static TakeNewGun* Instance;

  // The children of the offer's object that make up the 3D view: the offer's camera and the gun shown.
  static constexpr int kOfferCamera = 0;
  static constexpr int kOfferedGun = 1;

  // The level's canvas and its in-play screen, given by the level flow at initialisation.
  engine::Handle<engine::ui::Canvas> _canvas;
  engine::Handle<engine::Camera> _newItemCamera;
  engine::Handle<engine::Camera> _normalCam;
  engine::Handle<engine::GameObject> gameplay;
  int32_t GunID = 0;

  void Awake() override;

  // Shows the offered gun: the in-play screen hides and the canvas draws over the gun's camera.
  void ChangeCam();
  // Back to the normal view; the offer object goes away.
  void DisThis();
};

}  // namespace game
