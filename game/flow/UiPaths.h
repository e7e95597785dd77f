#pragma once

namespace game {

// The canvas's children that the game reads by index rather than by a field the builder fills. The canvas
// builders place each of these children at its index and check it there, so the two cannot drift apart.
class UiPaths {
 public:
  // The canvas root: the new-gun offer panel.
  static constexpr int kNewGunPanel = 7;
  // The new-gun offer panel: its claim and skip buttons.
  static constexpr int kNewGunClaimButton = 2;
  static constexpr int kNewGunSkipButton = 3;

  // The in-play screen: the power row, whose child kPowerBar carries the power meter's slider.
  static constexpr int kInPlayPowerRow = 1;
  static constexpr int kPowerBar = 0;

  // The win panel: its content, whose child kWinExtraCoinButton is the extra-coins button (it pulses).
  static constexpr int kWinContent = 0;
  static constexpr int kWinExtraCoinButton = 0;

  // A round icon button: the picture it shows.
  static constexpr int kIconButtonPicture = 0;

  // The gift panel: its title, its two buttons and its coin counter, whose child kGiftCoinText is the text.
  static constexpr int kGiftTitle = 1;
  static constexpr int kGiftClaimButton = 2;
  static constexpr int kGiftNoThanksButton = 3;
  static constexpr int kGiftCoinCounter = 4;
  static constexpr int kGiftCoinText = 0;

  // A shop tab panel: its unlock button. Each of its items holds a picture whose child is the lock mark.
  static constexpr int kTabUnlockButton = 1;
  static constexpr int kItemPicture = 0;
  static constexpr int kPictureLockMark = 0;
};

}  // namespace game
