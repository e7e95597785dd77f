/*
 * Measures the pixels of the drawn sprites to catch pictures that are empty, solid, jagged or too
 * alike, without comparing them to stored images. It also checks the error for a gun id outside
 * the table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/art/Sprites.h"

namespace {

using game::Sprites;

// Fraction of pixels with ink, and whether edges are anti-aliased (partly covered pixels exist).
struct Coverage {
  double ink = 0;
  bool softEdges = false;
};

// A pixel with an alpha of 0.7 counts both as ink and as partly covered. More than 50 partial
// pixels are needed, so a few strays do not pass for soft edges.
Coverage Measure(const engine::Image& image) {
  int inked = 0, partial = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      float a = image.GetPixel(x, y).a;
      inked += a > 0.5f;
      partial += a > 0.05f && a < 0.95f;
    }
  return {static_cast<double>(inked) / (image.Width() * image.Height()), partial > 50};
}

TEST(SpritesTest, EveryPictureHasAntiAliasedInk) {
  for (const auto& sprite : Sprites::Get().All()) {
    Coverage c = Measure(*sprite->GetImage());
    EXPECT_GT(c.ink, 0.08) << sprite->Name() << " is nearly empty";
    EXPECT_LT(c.ink, 0.98) << sprite->Name() << " is a filled block";
    EXPECT_TRUE(c.softEdges) << sprite->Name() << " has hard, jagged edges";
  }
}

TEST(SpritesTest, EachGunLooksDifferent) {
  const Sprites& s = Sprites::Get();
  for (int a = 0; a < Sprites::kGunCount; ++a)
    for (int b = a + 1; b < Sprites::kGunCount; ++b) {
      const engine::Image& x = *s.Gun(a)->GetImage();
      const engine::Image& y = *s.Gun(b)->GetImage();
      double diff = 0;
      for (int j = 0; j < x.Height(); j += 2)
        for (int i = 0; i < x.Width(); i += 2) {
          engine::Color p = x.GetPixel(i, j), q = y.GetPixel(i, j);
          // Colours are weighted by alpha, so differences hidden under transparent pixels do not
          // count.
          diff += static_cast<double>(std::fabs(p.r * p.a - q.r * q.a) + std::fabs(p.g * p.a - q.g * q.a) +
                                      std::fabs(p.b * p.a - q.b * q.a));
        }
      // Only every second pixel is read in both directions, so a 128 by 64 picture gives 64 * 32 =
      // 2048 samples. The mean runs from 0 to 3, as three channels are added up.
      diff /= (x.Width() / 2) * (x.Height() / 2);
      EXPECT_GT(diff, 0.05) << "guns " << a << " and " << b << " are too alike";
    }
}

TEST(SpritesTest, GunIdOutsideTheTableIsAClearError) {
  EXPECT_NO_THROW(Sprites::Get().Gun(13));
  for (int bad : {-1, 14}) {
    try {
      Sprites::Get().Gun(bad);
      FAIL() << "gun " << bad << " must be refused";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("0 to 13"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
