#pragma once

#include <array>
#include <cstdint>

namespace game {

// The look of each gun, shared by its icon and its 3D model so that the two always match. Lengths are
// the icon's pixels; the model scales them.
struct GunStyle {
  enum class Muzzle { Hook, Bell, Claw, Arrow };
  enum class Magazine { None, Box, Drum };

  uint32_t body, accent, metal;
  float bodyLength, bodyHeight, barrelLength, barrelRadius;
  int stock;  // 0 none, 1 short, 2 long
  Magazine magazine;
  int scope;  // 0 none, 1 small, 2 large
  bool twinBarrel, spool, coils;
  Muzzle muzzle;
};

// Each gun differs in colour and in outline: barrel, stock, magazine, scope and muzzle.
inline constexpr std::array<GunStyle, 14> kGunStyles = {{
    {0x3d8bff, 0xffd23f, 0x9aa7b8, 70, 36, 34, 9, 0, GunStyle::Magazine::None, 0, false, false, false,
     GunStyle::Muzzle::Hook},
    {0xff8a2b, 0x5a3a22, 0xb7bfc9, 86, 38, 50, 8, 1, GunStyle::Magazine::None, 0, true, false, false,
     GunStyle::Muzzle::Hook},
    {0x46c35a, 0x2e6b3a, 0x9aa7b8, 90, 34, 70, 7, 1, GunStyle::Magazine::Box, 1, false, false, false,
     GunStyle::Muzzle::Hook},
    {0xf0453c, 0x3b3f4d, 0xc4ccd6, 92, 40, 52, 9, 0, GunStyle::Magazine::Drum, 0, false, false, false,
     GunStyle::Muzzle::Bell},
    {0x9b5cff, 0xff62c8, 0xc9d0da, 84, 44, 40, 15, 0, GunStyle::Magazine::None, 0, false, false, false,
     GunStyle::Muzzle::Bell},
    {0x22c1b5, 0xff4f6d, 0xb7bfc9, 88, 38, 56, 8, 1, GunStyle::Magazine::None, 0, false, true, false,
     GunStyle::Muzzle::Hook},
    {0xb77a3e, 0xf2c14e, 0x8d99a8, 96, 34, 74, 7, 2, GunStyle::Magazine::Box, 1, false, false, false,
     GunStyle::Muzzle::Hook},
    {0xff6fae, 0xfff07a, 0xc4ccd6, 84, 38, 48, 9, 0, GunStyle::Magazine::Box, 0, false, false, false,
     GunStyle::Muzzle::Claw},
    {0x6b7386, 0xffc928, 0x4a5060, 108, 50, 34, 14, 1, GunStyle::Magazine::Drum, 0, false, false, false,
     GunStyle::Muzzle::Bell},
    {0x34407a, 0x8fd3ff, 0x9aa7b8, 96, 32, 88, 6, 2, GunStyle::Magazine::Box, 2, false, false, false,
     GunStyle::Muzzle::Hook},
    {0x34d4ff, 0xffffff, 0x6f7a8c, 90, 40, 58, 9, 0, GunStyle::Magazine::None, 0, false, false, true,
     GunStyle::Muzzle::Claw},
    {0xf5c030, 0xfff3b0, 0xd9a520, 92, 40, 56, 9, 1, GunStyle::Magazine::Box, 1, false, false, false,
     GunStyle::Muzzle::Claw},
    {0x2fa37a, 0xf4e3b1, 0x8d99a8, 90, 30, 84, 5, 1, GunStyle::Magazine::None, 0, false, true, false,
     GunStyle::Muzzle::Arrow},
    {0xc41e3a, 0xffd23f, 0xe6b93a, 98, 42, 60, 9, 2, GunStyle::Magazine::Drum, 2, false, false, false,
     GunStyle::Muzzle::Claw},
}};

}  // namespace game
