/*
 * Draws the game's pictures with Shape and Painter in fixed pixel coordinates and hands them out
 * from one shared set. The constructor wraps each paint function in a Sprite with a name and a
 * size; when that function runs, it builds its shapes and lays them down back to front. The usual
 * order is a soft shadow, a dark outline, the coloured parts and a shine. Later calls cover
 * earlier ones, so the order of the calls is part of the picture. Guns differ in that their shapes
 * are worked out from kGunStyles by id.
 */
#include "content/art/Sprites.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/art/GunStyles.h"
#include "content/art/Painter.h"
#include "engine/ui/Font.h"

namespace game {

using engine::Color;
using engine::Image;
using engine::Vec2;
using engine::ui::Sprite;
using engine::ui::SpritePtr;

namespace {

const Color kInk = Color::FromHex(0x1d2030);  // the dark outline every sticker-like picture has
const Color kGloss{1, 1, 1, 0.35f};

// Scales the colour but keeps its alpha; `k` below 1 darkens.
Color Shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Lighten(Color c, float k) {
  return Color::Lerp(c, Color::White(), k);
}

// Painted when first drawn: a headless run never spends the time.
SpritePtr Lazy(std::string name, int width, int height, Sprite::Paint paint) {
  return std::make_shared<const Sprite>(std::move(name), width, height, std::move(paint));
}

// A vertical gradient from a light top to a darker bottom over the shape's rows.
Paint Bevel(const Shape& s, Color c) {
  auto b = s.Bounds();
  return Paint::Vertical(b.y, Lighten(c, 0.25f), b.YMax(), Shade(c, 0.78f));
}

// The upper part of the shape, lightened: the shine of a glossy surface.
void Gloss(Painter& p, const Shape& s, float fraction = 0.45f) {
  auto b = s.Bounds();
  // The box is centred on the shape's top edge, so only its lower half meets the shape and the
  // shine ends at `fraction` of the height. For the coin, with its top at 8, a height of 108 and a
  // fraction of 0.42, that is about y = 53. Shrinking the shape by 3 keeps the shine off its rim.
  Shape top = Shape::Box({b.x + b.width / 2, b.y}, {b.width, b.height * fraction}, 0).Intersect(s.Grown(-3));
  p.Fill(top, Paint::Vertical(b.y, kGloss, b.y + b.height * fraction, kGloss.WithAlpha(0.05f)));
}

// --- guns -------------------------------------------------------------------------------------------

using Muzzle = GunStyle::Muzzle;
using Magazine = GunStyle::Magazine;
// A gun added to one side only stops the build here, since PaintGun indexes the styles by gun id.
static_assert(kGunStyles.size() == Sprites::kGunCount);

// Works out all the shapes first, because the shadow and the outline need the silhouette of the
// whole gun before any part is painted. The parts then go on from the back to the front.
void PaintGun(Image& image, int id) {
  const GunStyle& g = kGunStyles[static_cast<size_t>(id)];
  Painter p(image);
  Color body = Color::FromHex(g.body), accent = Color::FromHex(g.accent), metal = Color::FromHex(g.metal);
  // The body's rear end sits at a fixed point; everything else is placed from the style.
  float bodyX0 = 66, bodyY = 70, bodyX1 = bodyX0 + g.bodyLength;
  float barrelY = bodyY - g.bodyHeight * 0.18f;
  // The cap leaves room for the muzzle within the 256 pixels. A body of 96 and a barrel of 88
  // would end at 250 and is held at 222; an arrow tip then adds 24, its rounding 2 and the outline
  // 5, which makes 253.
  float barrelX1 = std::min(bodyX1 + g.barrelLength, 222.0f);

  Shape bodyShape = Shape::Box({(bodyX0 + bodyX1) / 2, bodyY}, {g.bodyLength / 2, g.bodyHeight / 2}, 12);
  Shape grip = Shape::Polygon({{bodyX0 + 8, bodyY + 8},
                               {bodyX0 + 36, bodyY + 8},
                               {bodyX0 + 26, bodyY + 62},
                               {bodyX0 - 2, bodyY + 60}},
                              6);
  // The box starts at the ring's centre line and lies below it, so only the lower half of the ring
  // is left.
  Shape guard = Shape::Ring({bodyX0 + 48, bodyY + g.bodyHeight / 2}, 13, 5)
                    .Intersect(Shape::Box({bodyX0 + 48, bodyY + g.bodyHeight / 2 + 14}, {16, 14}));
  // The barrel begins 10 pixels behind the body's front end; the body is painted later and hides
  // the joint.
  Shape barrel = Shape::Box({(bodyX1 - 10 + barrelX1) / 2, barrelY},
                            {(barrelX1 - bodyX1 + 10) / 2, g.barrelRadius}, g.barrelRadius * 0.6f);
  Shape silhouette = bodyShape.Union(grip).Union(barrel).Union(guard);
  // The second barrel hangs one diameter plus a gap of 3 below the first: 19 pixels for a radius
  // of 8. The same offset is used again when it is painted.
  if (g.twinBarrel) silhouette = silhouette.Union(barrel.Translated({0, g.barrelRadius * 2 + 3}));

  // The stock and the magazine with their base colours. They are kept in a list because each gets
  // the same treatment: joined to the silhouette, then bevelled and edged.
  std::vector<std::pair<Shape, Color>> parts;
  if (g.stock == 1) {
    parts.push_back({Shape::Polygon({{bodyX0 + 6, bodyY - 14},
                                     {bodyX0 - 34, bodyY - 8},
                                     {bodyX0 - 36, bodyY + 22},
                                     {bodyX0 + 6, bodyY + 10}},
                                    6),
                     accent});
  } else if (g.stock == 2) {
    // The long stock is the leftmost thing drawn: 66 - 54, less 6 for rounding and 5 for the
    // outline, leaves 1 pixel to the image's edge.
    parts.push_back({Shape::Polygon({{bodyX0 + 6, bodyY - 14},
                                     {bodyX0 - 50, bodyY - 6},
                                     {bodyX0 - 54, bodyY + 30},
                                     {bodyX0 - 36, bodyY + 30},
                                     {bodyX0 - 28, bodyY + 10},
                                     {bodyX0 + 6, bodyY + 12}},
                                    6),
                     accent});
  }
  float magX = bodyX0 + g.bodyLength * 0.68f;
  if (g.magazine == Magazine::Box) {
    // The centre lies 16 below the body but the half height is 22, so the top is tucked behind the
    // body, which is painted over it.
    parts.push_back({Shape::Box({magX, bodyY + g.bodyHeight / 2 + 16}, {10, 22}, 4, -12), Shade(body, 0.7f)});
  } else if (g.magazine == Magazine::Drum) {
    parts.push_back({Shape::Circle({magX, bodyY + g.bodyHeight / 2 + 12}, 22), Shade(metal, 0.9f)});
  }
  for (auto& [shape, color] : parts) silhouette = silhouette.Union(shape);

  // Shape has no default constructor, so a circle of radius zero holds the place until the switch,
  // which has a case for each muzzle, replaces it.
  Shape muzzle = Shape::Circle({0, 0}, 0);
  float mx = barrelX1;
  switch (g.muzzle) {
    case Muzzle::Hook:
      // The ring's middle line passes through the barrel's end, and the small box makes a collar
      // that joins the two.
      muzzle = Shape::Ring({mx + 9, barrelY}, 9, 6)
                   .Union(Shape::Box({mx + 2, barrelY}, {5, g.barrelRadius + 3}, 2));
      break;
    case Muzzle::Bell:
      // Flares by 9 pixels above and below the barrel over a length of 20.
      muzzle = Shape::Polygon({{mx - 4, barrelY - g.barrelRadius},
                               {mx + 16, barrelY - g.barrelRadius - 9},
                               {mx + 16, barrelY + g.barrelRadius + 9},
                               {mx - 4, barrelY + g.barrelRadius}},
                              3);
      break;
    case Muzzle::Claw:
      // Two prongs mirrored about the barrel's axis, joined by a round hub.
      muzzle = Shape::Polygon({{mx - 2, barrelY - 4}, {mx + 20, barrelY - 18}, {mx + 12, barrelY - 2}}, 2)
                   .Union(Shape::Polygon(
                       {{mx - 2, barrelY + 4}, {mx + 20, barrelY + 18}, {mx + 12, barrelY + 2}}, 2))
                   .Union(Shape::Circle({mx + 2, barrelY}, g.barrelRadius + 3));
      break;
    case Muzzle::Arrow:
      muzzle = Shape::Polygon({{mx - 2, barrelY - 12}, {mx + 24, barrelY}, {mx - 2, barrelY + 12}}, 2);
      break;
  }
  silhouette = silhouette.Union(muzzle);
  // Size 1 gives a tube 48 long with a radius of 8, size 2 one of 62 with a radius of 10. It is
  // built even for size 0 but then neither joined nor painted.
  Shape scope =
      Shape::Capsule({bodyX0 + 24, bodyY - g.bodyHeight / 2 - 10},
                     {bodyX0 + 24 + 34 + g.scope * 14, bodyY - g.bodyHeight / 2 - 10}, 6.0f + g.scope * 2);
  // The little box is the mount that bridges the gap between the tube and the body.
  if (g.scope > 0)
    silhouette =
        silhouette.Union(scope).Union(Shape::Box({bodyX0 + 40, bodyY - g.bodyHeight / 2 - 3}, {6, 5}));
  Shape spool = Shape::Circle({bodyX0 + g.bodyLength * 0.45f, bodyY - g.bodyHeight / 2 - 12}, 16);
  if (g.spool) silhouette = silhouette.Union(spool);

  // Sticker style: a soft shadow, one thick dark outline round the whole gun, then the parts.
  p.Shadow(silhouette, {4, 7}, 6, Color{0, 0, 0, 0.3f});
  // Growing the union rather than the parts gives one outline round everything, with no thick
  // lines where parts meet.
  p.Fill(silhouette.Grown(5), Paint::Solid(kInk));
  // Stock and magazine come first, so that the body covers their inner ends.
  for (auto& [shape, color] : parts) {
    p.Fill(shape, Bevel(shape, color));
    p.Stroke(shape, 2.5f, Paint::Solid(Shade(color, 0.45f)));
  }
  p.Fill(grip, Bevel(grip, Shade(body, 0.62f)));
  p.Fill(guard, Paint::Solid(Shade(metal, 0.7f)));
  auto drawBarrel = [&](const Shape& b) {
    p.Fill(b, Bevel(b, metal));
    p.Stroke(b, 2.5f, Paint::Solid(Shade(metal, 0.5f)));
    Gloss(p, b, 0.4f);
  };
  // The lower barrel goes first, so the upper one lies in front of it.
  if (g.twinBarrel) drawBarrel(barrel.Translated({0, g.barrelRadius * 2 + 3}));
  drawBarrel(barrel);
  if (g.coils)
    for (int i = 0; i < 4; ++i) {
      // Spreads the four coils over the visible barrel: with the body ending at 156 and the barrel
      // at 214 the step is 12, so they stand at 162, 174, 186 and 198.
      float x = bodyX1 + 6 + i * (barrelX1 - bodyX1 - 10) / 4;
      Shape coil = Shape::Box({x, barrelY}, {4, g.barrelRadius + 6}, 3);
      p.FillOutlined(coil, Paint::Vertical(barrelY - 14, accent, barrelY + 14, Color::FromHex(0x7fe8ff)),
                     kInk, 2.5f);
    }
  // Painted after the barrel and the coils, to cover the barrel's end.
  p.Fill(muzzle, Bevel(muzzle, Shade(metal, 0.95f)));
  p.Stroke(muzzle, 2.5f, Paint::Solid(Shade(metal, 0.45f)));
  p.Fill(bodyShape, Bevel(bodyShape, body));
  // An accent stripe along the body and a rivet make the colour scheme read at icon size.
  Shape stripe =
      Shape::Box({(bodyX0 + bodyX1) / 2 + 4, bodyY + g.bodyHeight * 0.12f}, {g.bodyLength / 2 - 12, 4}, 4)
          .Intersect(bodyShape.Grown(-2));
  // The stripe was cut to the body less 2 pixels, so it cannot run over the rounded corners.
  p.Fill(stripe, Paint::Solid(accent));
  p.Fill(Shape::Circle({bodyX1 - 14, bodyY - g.bodyHeight * 0.12f}, 4.5f),
         Paint::Solid(Lighten(accent, 0.3f)));
  Gloss(p, bodyShape);
  // The edge goes on last, over the stripe and the shine, to keep the contour crisp.
  p.Stroke(bodyShape, 2.5f, Paint::Solid(Shade(body, 0.45f)));
  if (g.scope > 0) {
    p.Fill(Shape::Box({bodyX0 + 40, bodyY - g.bodyHeight / 2 - 3}, {6, 5}), Paint::Solid(Shade(metal, 0.6f)));
    p.Fill(scope, Bevel(scope, Color::FromHex(0x2b3142)));
    // The front end of the scope's capsule; it has to follow the same sum as the tube above.
    float lensX = bodyX0 + 24 + 34 + g.scope * 14;
    // The gradient's centre is 1 left of and 2 above the lens's own, so the glass looks lit from
    // the upper left.
    p.Fill(Shape::Circle({lensX, bodyY - g.bodyHeight / 2 - 10}, 4.0f + g.scope),
           Paint::Radial({lensX - 1, bodyY - g.bodyHeight / 2 - 12}, 6, Color::FromHex(0xbff4ff),
                         Color::FromHex(0x2f8fd8)));
    Gloss(p, scope, 0.35f);
  }
  if (g.spool) {
    // The same centre as the spool's shape above; the two must change together.
    Vec2 c{bodyX0 + g.bodyLength * 0.45f, bodyY - g.bodyHeight / 2 - 12};
    p.Fill(spool, Paint::Radial(c, 16, Lighten(accent, 0.2f), Shade(accent, 0.75f)));
    // Rings at radii 6, 9 and 12 suggest the wound turns.
    for (int r = 6; r <= 13; r += 3)
      p.Stroke(Shape::Circle(c, static_cast<float>(r)), 1.5f, Paint::Solid(Shade(accent, 0.55f)));
    p.Fill(Shape::Circle(c, 4), Paint::Solid(metal));
  }
}

// --- the rest ---------------------------------------------------------------------------------------

void PaintCoin(Image& image) {
  Painter p(image);
  // Set 2 pixels above the middle to leave room for the shadow: its lowest edge is at 62 + 5 + 54
  // + 4 = 125 of 128.
  Vec2 c{64, 62};
  Shape coin = Shape::Circle(c, 54);
  p.Shadow(coin, {0, 5}, 4, Color{0, 0, 0, 0.3f});
  p.FillOutlined(coin, Paint::Vertical(8, Color::FromHex(0xffe873), 116, Color::FromHex(0xf0a500)),
                 Color::FromHex(0x9c5b00), 4);
  Shape face = Shape::Circle(c, 41);
  // Dark at the top and light at the bottom, the reverse of the rim, so the face looks sunk in.
  p.Fill(face, Paint::Vertical(20, Color::FromHex(0xf6b514), 104, Color::FromHex(0xffe066)));
  p.Stroke(face, 3, Paint::Solid(Color::FromHex(0xc27c00)));
  Shape star = Shape::Star(c, 27, 12, 5, 2);
  // A darker copy 2 pixels lower shows below the star as its thickness.
  p.Fill(star.Translated({0, 2}), Paint::Solid(Color::FromHex(0xc27c00)));
  p.Fill(star, Paint::Vertical(35, Color::FromHex(0xfff6c2), 90, Color::FromHex(0xffd23f)));
  Gloss(p, coin, 0.42f);
}

void PaintLock(Image& image) {
  Painter p(image);
  // The ring is cut off at y = 64 to leave an arch, and two straight legs carry it down. They
  // stand 26 either side of the centre and are 11 wide, matching the ring's radius and thickness.
  Shape shackle = Shape::Ring({64, 52}, 26, 11)
                      .Intersect(Shape::Box({64, 34}, {40, 30}))
                      .Union(Shape::Box({38, 60}, {5.5f, 12}))
                      .Union(Shape::Box({90, 60}, {5.5f, 12}));
  Shape body = Shape::Box({64, 84}, {40, 32}, 10);
  Shape all = shackle.Union(body);
  p.Shadow(all, {0, 5}, 4, Color{0, 0, 0, 0.3f});
  p.Fill(all.Grown(4), Paint::Solid(kInk));
  p.Fill(shackle, Paint::Vertical(20, Color::FromHex(0xe8edf3), 72, Color::FromHex(0x8e99a8)));
  // The body covers the lower ends of the shackle's legs.
  p.Fill(body, Paint::Vertical(52, Color::FromHex(0xffd866), 116, Color::FromHex(0xe08a00)));
  Gloss(p, body, 0.4f);
  Shape hole =
      Shape::Circle({64, 80}, 8).Union(Shape::Polygon({{60, 82}, {68, 82}, {71, 100}, {57, 100}}, 1));
  p.Fill(hole, Paint::Solid(Color::FromHex(0x5a3300)));
}

void PaintFrame(Image& image, bool selected) {
  Painter p(image);
  // The half size is 116 and that of the inner panel 100, which leaves a rim of 16 pixels in both
  // states.
  Shape outer = Shape::Box({128, 126}, {116, 116}, 34);
  p.Shadow(outer, {0, 8}, 7, Color{0, 0, 0, 0.3f});
  if (selected) {
    p.Fill(outer.Grown(2), Paint::Vertical(6, Color::FromHex(0xfff27a), 246, Color::FromHex(0xff9d00)));
    Shape inner = Shape::Box({128, 126}, {100, 100}, 24);
    p.Fill(inner, Paint::Radial({128, 110}, 150, Color::FromHex(0xfffbe0), Color::FromHex(0xffd45c)));
    p.Stroke(inner, 3, Paint::Solid(Color::FromHex(0xd98200)));
  } else {
    // The dark shape is 2 pixels larger than the blue one painted over it, so it remains as a thin
    // border.
    p.Fill(outer.Grown(2), Paint::Solid(Color::FromHex(0x2c4a7a)));
    p.Fill(outer, Paint::Vertical(10, Color::FromHex(0x9fd3ff), 242, Color::FromHex(0x3f7fd6)));
    Shape inner = Shape::Box({128, 126}, {100, 100}, 24);
    p.Fill(inner, Paint::Radial({128, 100}, 160, Color::FromHex(0xffffff), Color::FromHex(0xd7ecff)));
    p.Stroke(inner, 3, Paint::Solid(Color::FromHex(0x2f66b3)));
  }
  Gloss(p, outer, 0.22f);
}

void PaintChain(Image& image) {
  // White and grey so that a tint gives it the rope's colour.
  Painter p(image);
  for (int i = 0; i < 4; ++i) {
    // The centres climb from lower left to upper right, from (58, 198) to (196, 60).
    Vec2 c{58.0f + i * 46, 198.0f - i * 46};
    // Links alternate between an open one seen from the front and a narrow solid one seen from the
    // side. Centres are about 65 apart while the half lengths add up to 42 + 36 = 78, so
    // neighbours overlap by 13 and the chain has no gaps.
    bool flat = i % 2 == 0;
    Shape link = flat ? Shape::Box(c, {42, 24}, 24, -45).Subtract(Shape::Box(c, {28, 10}, 10, -45))
                      : Shape::Box(c, {36, 11}, 11, -45);
    p.Shadow(link, {3, 5}, 4, Color{0, 0, 0, 0.25f});
    p.FillOutlined(
        link,
        Paint::Linear({c.x - 30, c.y - 30}, Color::White(), {c.x + 30, c.y + 30}, Color::FromHex(0xb4bac4)),
        Shade(Color::FromHex(0x596273), 1), 4);
    Gloss(p, link, 0.35f);
  }
}

void PaintBadge(Image& image, uint32_t top, uint32_t bottom, bool explosive) {
  Painter p(image);
  Shape badge = Shape::Circle({128, 124}, 110);
  p.Shadow(badge, {0, 8}, 7, Color{0, 0, 0, 0.3f});
  p.FillOutlined(badge, Paint::Vertical(14, Color::FromHex(top), 234, Color::FromHex(bottom)), kInk, 6);
  p.Stroke(Shape::Circle({128, 124}, 94), 5, Paint::Solid(Color{1, 1, 1, 0.45f}));
  // The bolt and the bomb share the badge, so only the emblem and the two colours passed in tell
  // the powers apart.
  if (!explosive) {
    Shape bolt = Shape::Polygon({{146, 34}, {76, 136}, {122, 136}, {104, 216}, {184, 104}, {136, 104}}, 4);
    p.Shadow(bolt, {4, 6}, 4, Color{0, 0, 0, 0.3f});
    p.FillOutlined(bolt, Paint::Vertical(34, Color::FromHex(0xfff59d), 216, Color::FromHex(0xffb300)), kInk,
                   5);
  } else {
    Shape bomb = Shape::Circle({118, 142}, 58).Union(Shape::Box({152, 88}, {18, 14}, 4, 40));
    p.Shadow(bomb, {4, 6}, 4, Color{0, 0, 0, 0.3f});
    p.FillOutlined(bomb, Paint::Radial({98, 118}, 90, Color::FromHex(0x59607a), Color::FromHex(0x14161f)),
                   kInk, 5);
    p.Fill(Shape::Ellipse({96, 116}, {16, 10}), Paint::Solid(Color{1, 1, 1, 0.45f}));
    // The capsule is so thin that stroking it simply draws a round-ended line about 7 wide, here
    // the fuse.
    p.Stroke(Shape::Capsule({164, 78}, {182, 58}, 0.1f), 7, Paint::Solid(Color::FromHex(0xc8a26a)));
    Shape spark = Shape::Star({188, 50}, 30, 12, 8, 2);
    p.Fill(spark, Paint::Radial({188, 50}, 30, Color::FromHex(0xfffde0), Color::FromHex(0xff6a00)));
  }
  Gloss(p, badge, 0.4f);
}

// A hand pointing up, with its fingertip near the top of the picture. All its skin is filled as
// one shape, which hides the seams between the parts; strokes then bring back the folds that
// should show.
void PaintHand(Image& image) {
  Painter p(image);
  Color skin = Color::FromHex(0xffd3a8), skinDark = Color::FromHex(0xe9a878);
  Shape finger = Shape::Capsule({104, 40}, {110, 140}, 20);
  Shape palm = Shape::Box({138, 168}, {54, 52}, 30, -8);
  Shape thumb = Shape::Capsule({84, 170}, {66, 134}, 18);
  Shape knuckles =
      Shape::Capsule({138, 122}, {150, 152}, 18).Union(Shape::Capsule({172, 130}, {180, 160}, 17));
  Shape cuff = Shape::Box({150, 232}, {50, 20}, 8, -8);
  // The cuff stays out of this union because it has its own colour, and joins only for the shadow
  // and the outline.
  Shape hand = finger.Union(palm).Union(thumb).Union(knuckles);
  p.Shadow(hand.Union(cuff), {6, 8}, 7, Color{0, 0, 0, 0.3f});
  p.Fill(hand.Union(cuff).Grown(6), Paint::Solid(kInk));
  Paint skinPaint = Paint::Linear({90, 40}, Lighten(skin, 0.3f), {190, 220}, skinDark);
  p.Fill(hand, skinPaint);
  p.Stroke(knuckles, 3, Paint::Solid(skinDark));
  p.Stroke(thumb, 3, Paint::Solid(skinDark));
  p.Fill(Shape::Ellipse({104, 40}, {11, 13}), Paint::Solid(Lighten(skin, 0.55f)));
  // Painted last, so that the cuff overlaps the bottom of the palm.
  p.Fill(cuff, Paint::Vertical(212, Color::White(), 252, Color::FromHex(0xc9d6e8)));
}

void PaintLogo(Image& image) {
  Painter p(image);
  const auto& font = engine::ui::Font::Default(true);
  // A rope under the word, with its knot in the middle.
  Shape rope = Shape::Capsule({110, 290}, {914, 290}, 16);
  p.Shadow(rope, {0, 8}, 6, Color{0, 0, 0, 0.3f});
  p.FillOutlined(rope, Paint::Vertical(274, Color::FromHex(0xff6b5b), 306, Color::FromHex(0xc0262d)), kInk,
                 6);
  // Slanted strokes between y = 276 and 304, inside the rope's 274 to 306, read as its twist.
  for (int x = 120; x < 910; x += 26)
    p.Stroke(Shape::Capsule({static_cast<float>(x), 304}, {static_cast<float>(x) + 14, 276}, 0.1f), 6,
             Paint::Solid(Color{1, 1, 1, 0.35f}));
  // The knot comes after the twist marks and hides those in the middle.
  Shape knot = Shape::Circle({512, 290}, 36);
  p.FillOutlined(knot, Paint::Radial({500, 278}, 44, Color::FromHex(0xff8a7a), Color::FromHex(0xb3202a)),
                 kInk, 6);
  p.Stroke(Shape::Circle({512, 290}, 20), 6, Paint::Solid(Color{1, 1, 1, 0.35f}));

  Shape word = Shape::Text(font, "KNOTSHOT", 150, {512, 150}, 2);
  p.Shadow(word, {0, 14}, 8, Color{0, 0, 0, 0.35f});
  // Three layers, each smaller than the one below: ink grown by 16, white by 8 and the plain
  // letters. What shows is a white band of 8 pixels inside an ink band of 8.
  p.Fill(word.Grown(16), Paint::Solid(kInk));
  p.Fill(word.Grown(8), Paint::Solid(Color::White()));
  p.Fill(word, Paint::Vertical(70, Color::FromHex(0xfff27a), 230, Color::FromHex(0xff8a00)));
  // The box ends at y = 150, the line the word is centred on, so only the upper half of the
  // letters is lightened.
  p.Fill(word.Intersect(Shape::Box({512, 60}, {520, 90})), Paint::Solid(Color{1, 1, 1, 0.28f}));
}

// Wraps a drawing function as a sprite of 128 by 128 and gives it a ready Painter. The function is
// moved into the closure, so it lives as long as the sprite can still call it.
SpritePtr DrawIcon(const char* name, std::function<void(Painter&)> draw) {
  return Lazy(name, 128, 128, [draw = std::move(draw)](Image& image) {
    Painter p(image);
    draw(p);
  });
}

// White icons with an ink outline: a button's tint or a switch's colour shows through.
void InkIcon(Painter& p, const Shape& s) {
  p.Shadow(s, {0, 4}, 3, Color{0, 0, 0, 0.3f});
  p.FillOutlined(
      s, Paint::Vertical(s.Bounds().y, Color::White(), s.Bounds().YMax(), Color::FromHex(0xdfe6f0)), kInk, 5);
}

}  // namespace

Sprites::Sprites() {
  // The id is captured by value, as the loop is over by the time a gun is painted.
  for (int i = 0; i < kGunCount; ++i)
    guns_.push_back(Lazy("gun_" + std::to_string(i), 256, 160, [i](Image& image) { PaintGun(image, i); }));
  chain_ = Lazy("chain", 256, 256, PaintChain);
  power_ = Lazy("power", 256, 256, [](Image& image) { PaintBadge(image, 0x6fb6ff, 0x4b3bd6, false); });
  explosivePower_ =
      Lazy("power_explosive", 256, 256, [](Image& image) { PaintBadge(image, 0xffb36b, 0xe0302a, true); });
  coin_ = Lazy("coin", 128, 128, PaintCoin);
  lock_ = Lazy("lock", 128, 128, PaintLock);
  frame_ = Lazy("frame", 256, 256, [](Image& image) { PaintFrame(image, false); });
  selectedFrame_ = Lazy("frame_selected", 256, 256, [](Image& image) { PaintFrame(image, true); });
  hand_ = Lazy("hand", 256, 256, PaintHand);
  logo_ = Lazy("logo", 1024, 360, PaintLogo);
  star_ = DrawIcon("star", [](Painter& p) {
    Shape s = Shape::Star({64, 66}, 56, 24, 5, 5);
    p.Shadow(s, {0, 5}, 4, Color{0, 0, 0, 0.3f});
    p.FillOutlined(s, Paint::Vertical(10, Color::FromHex(0xfff27a), 118, Color::FromHex(0xffa000)), kInk, 5);
    Gloss(p, s, 0.4f);
  });
  gear_ = DrawIcon("gear", [](Painter& p) {
    Shape gear = Shape::Circle({64, 64}, 36);
    // Each bar runs through the centre and sticks out on both sides, so four bars at 45-degree
    // steps make eight teeth.
    for (int i = 0; i < 4; ++i) gear = gear.Union(Shape::Box({64, 64}, {54, 11}, 4, i * 45.0f));
    // The hole is cut last; cut earlier, the bars would fill it again.
    InkIcon(p, gear.Subtract(Shape::Circle({64, 64}, 15)));
  });
  sound_ = DrawIcon("sound", [](Painter& p) {
    Shape speaker = Shape::Polygon({{18, 48}, {40, 48}, {68, 22}, {68, 106}, {40, 80}, {18, 80}}, 4);
    // Both rings are complete circles round the speaker; the triangle, opening to the right, keeps
    // just the arcs in front of it.
    Shape waves = Shape::Ring({66, 64}, 24, 8)
                      .Union(Shape::Ring({66, 64}, 44, 8))
                      .Intersect(Shape::Polygon({{70, 64}, {128, 4}, {128, 124}}));
    InkIcon(p, speaker.Union(waves));
  });
  vibrate_ = DrawIcon("vibrate", [](Painter& p) {
    // The screen sits 4 pixels above the phone's middle, which leaves 10 pixels above it and 18
    // below.
    Shape phone = Shape::Box({64, 64}, {24, 44}, 8).Subtract(Shape::Box({64, 60}, {15, 30}, 3));
    Shape buzz = Shape::Capsule({20, 44}, {20, 84}, 4).Union(Shape::Capsule({108, 44}, {108, 84}, 4));
    InkIcon(p, phone.Union(buzz));
  });
  pause_ = DrawIcon("pause", [](Painter& p) {
    InkIcon(p, Shape::Box({44, 64}, {13, 42}, 6).Union(Shape::Box({84, 64}, {13, 42}, 6)));
  });
  gift_ = DrawIcon("gift", [](Painter& p) {
    Shape box = Shape::Box({64, 82}, {46, 36}, 6);
    Shape lid = Shape::Box({64, 44}, {52, 12}, 5);
    Shape bow = Shape::Ellipse({48, 24}, {16, 10}).Union(Shape::Ellipse({80, 24}, {16, 10}));
    Shape all = box.Union(lid).Union(bow);
    p.Shadow(all, {0, 5}, 4, Color{0, 0, 0, 0.3f});
    p.Fill(all.Grown(5), Paint::Solid(kInk));
    p.Fill(box, Paint::Vertical(46, Color::FromHex(0xff7ab8), 118, Color::FromHex(0xd6246e)));
    p.Fill(lid, Paint::Vertical(32, Color::FromHex(0xff9ccb), 56, Color::FromHex(0xe83d84)));
    Shape ribbon = Shape::Box({64, 76}, {9, 44});
    // The ribbon reaches 2 pixels below the box, so it is cut to the box and the lid.
    p.Fill(ribbon.Intersect(box.Union(lid)), Paint::Solid(Color::FromHex(0xffd23f)));
    p.Fill(bow, Paint::Solid(Color::FromHex(0xffd23f)));
    Gloss(p, lid, 0.5f);
  });
}

// The set is built on the first call and shared from then on; the language makes that first call
// thread-safe.
const Sprites& Sprites::Get() {
  static const Sprites sprites;
  return sprites;
}

// The reference points into the shared set; an id outside the range throws instead of reading past
// the list.
const SpritePtr& Sprites::Gun(int id) const {
  if (id < 0 || id >= kGunCount)
    throw std::out_of_range("gun sprite " + std::to_string(id) + ": gun ids run from 0 to " +
                            std::to_string(kGunCount - 1));
  return guns_[id];
}

std::vector<SpritePtr> Sprites::All() const {
  std::vector<SpritePtr> all = guns_;
  // The guns come first, in id order, then the single sprites as listed. A new sprite member has
  // to be added here by hand to be included.
  for (const SpritePtr& s : {chain_, power_, explosivePower_, coin_, lock_, frame_, selectedFrame_, hand_,
                             logo_, star_, gear_, sound_, vibrate_, pause_, gift_})
    all.push_back(s);
  return all;
}

}  // namespace game
