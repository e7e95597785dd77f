/*
 * Checks sprites whose picture is painted by a callback on demand. Size and aspect ratio come from
 * the constructor's arguments, while the callback waits for the first GetImage. Bad arguments are
 * refused on construction.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/Sprite.h"

using engine::Color;
using engine::Image;
using engine::ui::Sprite;

namespace {

TEST(Sprite, ALazyPictureKnowsItsSizeAtOnceAndIsPaintedOnceWhenFirstAskedFor) {
  int paints = 0;
  Sprite sprite("dot", 8, 4, [&](Image& image) {
    ++paints;
    image.SetPixel(1, 2, Color::Red());
  });
  EXPECT_FLOAT_EQ(sprite.PixelRect().width, 8);
  EXPECT_FLOAT_EQ(sprite.PixelRect().height, 4);
  EXPECT_FLOAT_EQ(sprite.AspectRatio(), 2);
  EXPECT_EQ(paints, 0) << "nothing is painted before the pixels are needed";
  const auto& image = sprite.GetImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 8);
  EXPECT_EQ(image->Height(), 4);
  EXPECT_EQ(image->GetPixel(1, 2), Color::Red());
  // The second request must return the same image, and the paint count below stays at 1 although
  // GetImage ran twice.
  EXPECT_EQ(sprite.GetImage(), image);
  EXPECT_FLOAT_EQ(sprite.Uv().width, 1);
  EXPECT_FLOAT_EQ(sprite.Uv().height, 1);
  EXPECT_EQ(paints, 1);
}

TEST(Sprite, ALazyPictureOfNoSizeOrWithNoPainterIsRefused) {
  EXPECT_THROW(Sprite("empty", 0, 4, [](Image&) {}), std::invalid_argument);
  EXPECT_THROW(Sprite("none", 4, 4, nullptr), std::invalid_argument);
}

}  // namespace
