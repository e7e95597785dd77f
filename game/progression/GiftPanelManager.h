#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class RotatorD;

// The gift panel after some won levels: a gift box turns on the 3D stage; claiming it opens the box and
// pays a random number of coins through the coin flight, declining (offered after 4 s) moves on at once.
// Sits on the gift panel; finds its parts by position on its first frame.
class GiftPanelManager : public engine::Component {
 public:
  static GiftPanelManager* Instance;

  engine::Handle<engine::ui::Button> ClaimBtn;
  engine::Handle<engine::ui::Button> NoThanks;
  engine::Handle<engine::GameObject> GiftItems;
  engine::Handle<engine::Animator> GiftAnimator;
  engine::Handle<RotatorD> giftRotator;
  engine::Handle<engine::GameObject> openPrt;
  engine::Handle<engine::ui::Text> CoinHolderTXT;
  engine::Handle<engine::ui::Text> GiftTitle;
  bool claimClicked = false;

  void Awake() override;
  void Start() override { Init(); }

  void Init();
  void OnClaimGiftClick();
  void OnNoThanksBtnClick();
  // Closes the gift's 3D part once its coins have been counted.
  void OffThis();

 private:
  engine::Routine DelayNoThanks();
  engine::Routine OpenGift();
};

}  // namespace game
