/*
 * Checks text from bytes to draw commands: decoding UTF-8, measuring with a real font, breaking
 * lines, aligning them in a box and handing glyphs to the renderer. The layout tests call
 * TextLayout directly with a box and settings, while the last test goes through a Text component
 * on a canvas. Expected positions are derived from the font's own metrics or from the box, so few
 * of them depend on the exact glyph shapes. The y axis points up, so the top of a box is its
 * largest y.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine::ui;

namespace {

Font& Bold() {
  return Font::Default(true);
}

TEST(TextLayoutTest, MeasuresScaleWithSizeAndKerningApplies) {
  Font& font = Bold();
  float w48 = TextLayout::MeasureWidth(font, U"Level 12", 48);
  EXPECT_GT(w48, 48 * 3);
  // Width grows in proportion to size, so doubling the size doubles the width. Rounding advances
  // to whole pixels would break this.
  EXPECT_NEAR(TextLayout::MeasureWidth(font, U"Level 12", 96), 2 * w48, 1e-3);
  float pair = font.Advance(U'A', 64) + font.Advance(U'V', 64);
  EXPECT_LT(TextLayout::MeasureWidth(font, U"AV", 64), pair) << "DejaVu kerns A and V together";
  EXPECT_GT(font.LineHeight(64), static_cast<double>(font.Ascent(64) - font.Descent(64)) - 1e-3);
  EXPECT_GT(font.Ascent(64), 0);
  EXPECT_LT(font.Descent(64), 0);
}

TEST(TextLayoutTest, WrapsWordsWithinTheBoxAndKeepsNewlines) {
  Font& font = Bold();
  Rect box{0, 0, 400, 1000};
  TextSettings s;
  s.size = 40;
  s.anchor = TextAnchor::UpperLeft;
  auto result = TextLayout::Layout(font, "Tap the screen to shoot ropes at every enemy", box, s);
  ASSERT_GT(result.lineWidths.size(), 1u);
  for (float w : result.lineWidths) EXPECT_LE(w, 400);
  EXPECT_NEAR(result.glyphs.front().pen.x, 0, 1e-4);
  // A glyph's pen sits on the baseline, so the first line's is one ascent below the box's top at
  // 1000.
  EXPECT_NEAR(result.glyphs.front().pen.y, 1000 - font.Ascent(40), 1e-3)
      << "the first line hangs from the top";

  auto lines = TextLayout::Layout(font, "150\nCoins", box, s);
  EXPECT_EQ(lines.lineWidths.size(), 2u);
  s.wrap = false;
  auto single = TextLayout::Layout(font, "Tap the screen to shoot ropes at every enemy", box, s);
  EXPECT_EQ(single.lineWidths.size(), 1u);
  EXPECT_GT(single.lineWidths[0], 400);
  s.wrap = true;
  // A single word has no space to break at, so wrapping has to split it between letters to stay
  // within 150.
  auto cut = TextLayout::Layout(font, "Supercalifragilistic", {0, 0, 150, 1000}, s);
  EXPECT_GT(cut.lineWidths.size(), 1u) << "a word wider than the box is cut";
  for (float w : cut.lineWidths) EXPECT_LE(w, 150);
}

TEST(TextLayoutTest, AlignsWithinTheBox) {
  Font& font = Bold();
  // The box is centred on the origin and spans -300 to 300 by -100 to 100, so each anchor has a
  // simple expected edge or centre.
  Rect box{-300, -100, 600, 200};
  TextSettings s;
  s.size = 50;
  for (TextAnchor anchor : {TextAnchor::MiddleCenter, TextAnchor::LowerRight, TextAnchor::UpperLeft}) {
    s.anchor = anchor;
    auto r = TextLayout::Layout(font, "PLAY", box, s);
    float width = r.lineWidths[0];
    switch (anchor) {
      case TextAnchor::MiddleCenter:
        EXPECT_NEAR(r.bounds.Center().x, 0, 1e-3);
        EXPECT_NEAR(r.bounds.Center().y, 0, 1e-3);
        break;
      case TextAnchor::LowerRight:
        EXPECT_NEAR(r.bounds.XMax(), 300, 1e-3);
        EXPECT_NEAR(r.bounds.y, -100, 1e-3);
        break;
      default:
        EXPECT_NEAR(r.bounds.x, -300, 1e-3);
        EXPECT_NEAR(r.bounds.YMax(), 100, 1e-3);
    }
    EXPECT_NEAR(r.bounds.width, width, 1e-3);
  }
}

TEST(TextLayoutTest, BestFitShrinksTextUntilItFits) {
  Font& font = Bold();
  TextSettings s;
  s.size = 120;
  s.bestFit = true;
  // Best fit may choose a size from 20 up to the 120 asked for. With wrapping off, shrinking is
  // the only way to fit the width.
  s.minSize = 20;
  s.wrap = false;
  auto r = TextLayout::Layout(font, "125 Coins !", {0, 0, 300, 100}, s);
  EXPECT_LT(r.size, 120);
  EXPECT_GE(r.size, 20);
  EXPECT_LE(r.lineWidths[0], 300);
  // Even at 20 this line is wider than 50. The minimum wins, and the text may overflow the box.
  auto floor = TextLayout::Layout(font, "a very long line that can never fit", {0, 0, 50, 100}, s);
  EXPECT_FLOAT_EQ(floor.size, 20) << "never below the minimum";
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesBrokenBytes) {
  // The 'a' is written as \x61 because a hex escape takes as many hex digits as follow, and
  // "\xA9a" would read the letter as part of the number. The split literal further down keeps the
  // 'b' apart for the same reason.
  EXPECT_EQ(TextLayout::Decode("Niv\xC3\xA9\x61u \xE2\x82\xAC"), U"Niv\u00e9au \u20ac");
  // A lead byte with nothing after it becomes one replacement character. 0xFF cannot occur in
  // UTF-8; it is replaced too, and decoding goes on with the next byte.
  EXPECT_EQ(TextLayout::Decode("a\xC3"), U"a\uFFFD");
  EXPECT_EQ(TextLayout::Decode("\xFF"
                               "b"),
            U"\uFFFDb");
}

TEST(TextLayoutTest, MissingFontFileIsAClearError) {
  try {
    Font font("/nonexistent/Missing.ttf");
    FAIL() << "a missing font must be refused";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/Missing.ttf"), std::string::npos) << e.what();
  }
}

class TextElementTest : public testsupport::UiFixture {};

TEST_F(TextElementTest, TextLaysOutInItsRectAndDrawsVisibleGlyphsOnly) {
  auto* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Level", *canvas, {0, 0}, {500, 120});
  auto* text = rt->GetGameObject().AddComponent<Text>();
  text->SetText("Level 5");
  text->SetBold(true);
  text->SetFontSize(64);
  text->SetOutline(engine::Color::Black(), 4);
  text->SetShadow({0, 0, 0, 0.5f}, {0, -6});
  auto layout = text->Layout();
  EXPECT_NEAR(layout.bounds.Center().x, 0, 1e-3);
  std::vector<DrawCommand> commands;
  text->AppendDrawCommands(commands);
  // Commands are drawn in order, so the shadow must come first to lie beneath the text. The
  // outline adds no command of its own but travels as a width on the text's.
  ASSERT_EQ(commands.size(), 2u) << "the shadow, then the text";
  // "Level 5" has seven characters, and the space is laid out but draws nothing.
  EXPECT_EQ(commands[1].glyphs.size(), 6u) << "the space has no quad";
  EXPECT_GT(commands[1].outlineWidth, 0);
}

}  // namespace
