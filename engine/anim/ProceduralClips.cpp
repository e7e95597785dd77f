/*
 * Builds pose animations in code: each function makes a clip with a name, a length and a loop
 * flag, then chains tracks onto it, each driving one property of one named part. Swing describes
 * repeated motion, Keys gives poses at set times, and Animate computes the value with a function.
 * Key times run from 0 to the clip's length, and in looping clips the keyed tracks end in the pose
 * they began with, so the loop restarts without a jump. Every call builds a new clip, so callers
 * that want to share one have to keep the pointer.
 */
#include "engine/anim/ProceduralClips.h"

#include <cmath>

namespace engine {

namespace {

using P = AnimProperty;

// Hands back a plain shared_ptr to the clip, so that the functions below can still add tracks
// before returning it as an AnimationClipPtr.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
  return std::make_shared<AnimationClip>(name, length, loop);
}

}  // namespace

AnimationClipPtr ProceduralClips::Idle() {
  auto c = Clip("Idle", 2.0f, true);
  // The arms mirror each other: ArmR has ArmL's numbers with the sign of z turned round.
  c->Swing("Body", P::Position, {0, 0.015f, 0})
      .Swing("ArmL", P::Rotation, {0, 0, 3}, 1, 0, {0, 0, -4})
      .Swing("ArmR", P::Rotation, {0, 0, -3}, 1, 0, {0, 0, 4})
      .Swing("Head", P::Rotation, {2, 0, 0}, 1, 0.25f);
  return c;
}

AnimationClipPtr ProceduralClips::Idle2() {
  auto c = Clip("Idle2", 3.0f, true);
  // The right arm is back at rest at 2.2 s; the equal key at 3 s holds it there until the loop
  // restarts.
  c->Keys("Head", P::Rotation,
          {{0, {0, 0, 0}}, {0.8f, {0, 40, 0}}, {1.6f, {0, -40, 0}}, {2.4f, {5, 0, 0}}, {3, {0, 0, 0}}})
      .Swing("Body", P::Position, {0, 0.015f, 0}, 1.5f)
      .Keys("ArmR", P::Rotation, {{0, {0, 0, 4}}, {1.2f, {-20, 0, 10}}, {2.2f, {0, 0, 4}}, {3, {0, 0, 4}}});
  return c;
}

// `speed` sets the root velocity alone. The stride stays at 0.6 s a pass, so a much faster or
// slower run needs the state's speed adjusted as well if the feet are to match the ground.
AnimationClipPtr ProceduralClips::Run(float speed) {
  auto c = Clip("Run", 0.6f, true);
  // The 0.5 shift is on LegR and ArmL, while LegL and ArmR have none, so each arm moves in time
  // with the opposite leg.
  c->Swing("LegL", P::Rotation, {40, 0, 0})
      .Swing("LegR", P::Rotation, {40, 0, 0}, 1, 0.5f)
      .Swing("ArmL", P::Rotation, {45, 0, 0}, 1, 0.5f, {0, 0, -8})
      .Swing("ArmR", P::Rotation, {45, 0, 0}, 1, 0, {0, 0, 8})
      .Swing("Body", P::Position, {0, 0.05f, 0}, 2)
      .Swing("Body", P::Rotation, {3, 0, 0}, 2, 0, {12, 0, 0})
      .RootVelocity({0, 0, speed});
  return c;
}

AnimationClipPtr ProceduralClips::Terrified() {
  // Hunched and trembling, both arms up over the head to shield it, the head ducked and turned away.
  auto c = Clip("Terrified", 0.8f, true);
  c->Swing("Body", P::Position, {0.012f, 0, 0}, 8, 0, {0, -0.1f, 0})
      .Swing("Body", P::Rotation, {0, 0, 2.5f}, 8, 0, {14, 0, 0})
      .Swing("ArmL", P::Rotation, {4, 0, 0}, 8, 0, {-135, 0, 18})
      .Swing("ArmR", P::Rotation, {4, 0, 0}, 8, 0.5f, {-135, 0, -18})
      .Swing("Head", P::Rotation, {0, 5, 0}, 8, 0, {25, 18, 0})
      .Animate("LegL", P::Rotation,
               [](float) {
                 // A function that ignores the time holds the leg in one bent pose, so the legs
                 // stay still while the rest trembles.
                 return Vec3{-40, 0, -6};
               })
      .Animate("LegR", P::Rotation, [](float) {
        return Vec3{-40, 0, 6};
      });
  return c;
}

AnimationClipPtr ProceduralClips::Attack() {
  auto c = Clip("Attack", 1.0f, false);
  // Everything winds up until 0.35 s, then arm and body strike by 0.55 s: ArmR goes from -170 to
  // -40 on x in 0.2 s while Body tips from -12 to 18. The head follows at 0.6 s, and all three are
  // back at their starting pose at 1 s.
  c->Keys("ArmR", P::Rotation, {{0, {0, 0, 4}}, {0.35f, {-170, 0, 10}}, {0.55f, {-40, 0, 5}}, {1, {0, 0, 4}}})
      .Keys("Body", P::Rotation,
            {{0, {0, 0, 0}}, {0.35f, {-12, 10, 0}}, {0.55f, {18, -5, 0}}, {1, {0, 0, 0}}})
      .Keys("Head", P::Rotation, {{0, {0, 0, 0}}, {0.35f, {-10, 0, 0}}, {0.6f, {10, 0, 0}}, {1, {0, 0, 0}}});
  return c;
}

AnimationClipPtr ProceduralClips::Celebrate() {
  auto c = Clip("Celebrate", 0.8f, true);
  c->Animate("Body", P::Position,
             [](float t) {
               // One hop per pass: the height is 0 at t = 0, 0.3 at t = 0.4 and 0 again at t =
               // 0.8. The 0.8 has to match the clip's length, or the loop would restart in
               // mid-air.
               return Vec3{0, 0.3f * std::abs(std::sin(3.14159265f * t / 0.8f)), 0};
             })
      .Swing("ArmL", P::Rotation, {0, 0, 20}, 2, 0, {0, 0, -150})
      .Swing("ArmR", P::Rotation, {0, 0, -20}, 2, 0, {0, 0, 150})
      .Swing("LegL", P::Rotation, {10, 0, 0}, 1)
      .Swing("LegR", P::Rotation, {10, 0, 0}, 1, 0.5f)
      .Swing("Head", P::Rotation, {0, 0, 8}, 1);
  return c;
}

AnimationClipPtr ProceduralClips::Cheer() {
  auto c = Clip("Cheer", 0.7f, true);
  c->Keys("ArmR", P::Rotation,
          {{0, {0, 0, 160}},
           {0.2f, {0, 0, 175}},
           {0.35f, {-20, 0, 120}},
           {0.55f, {0, 0, 165}},
           {0.7f, {0, 0, 160}}})
      .Animate("ArmL", P::Rotation,
               [](float) {
                 return Vec3{0, 0, -35};
               })
      .Animate("Body", P::Position,
               [](float t) {
                 // The same single hop as in Celebrate, but 0.1 high and tied to this clip's 0.7
                 // s, with its top at 0.35 s.
                 return Vec3{0, 0.1f * std::abs(std::sin(3.14159265f * t / 0.7f)), 0};
               })
      .Swing("Body", P::Rotation, {0, 0, 4}, 1)
      .Swing("Head", P::Rotation, {-8, 0, 0}, 1, 0, {-10, 0, 0})
      .Swing("LegL", P::Rotation, {8, 0, 0}, 1)
      .Swing("LegR", P::Rotation, {8, 0, 0}, 1, 0.5f);
  return c;
}

AnimationClipPtr ProceduralClips::GoGo() {
  auto c = Clip("GoGo", 2.0f, false);
  // The roar is held from 0.3 to 0.9 s by nearly equal keys, and the pointing begins at 1.2 s. The
  // two jabs are ArmR's x going from -70 to -100 and from -70 to -95. The clip does not loop and
  // ends in the pointing pose with the legs apart, so whatever follows has to lead out of that
  // pose.
  c->Keys("Body", P::Rotation,
          {{0, {0, 0, 0}}, {0.3f, {-14, 0, 0}}, {0.9f, {-12, 0, 0}}, {1.2f, {16, 0, 0}}, {2, {10, 0, 0}}})
      .Keys("Head", P::Rotation,
            {{0, {0, 0, 0}}, {0.3f, {-30, 0, 0}}, {0.9f, {-25, 0, 0}}, {1.2f, {5, 0, 0}}, {2, {0, 0, 0}}})
      .Keys("ArmL", P::Rotation,
            {{0, {0, 0, -4}},
             {0.3f, {-30, 0, -110}},
             {0.9f, {-30, 0, -115}},
             {1.2f, {0, 0, -20}},
             {2, {0, 0, -20}}})
      .Keys("ArmR", P::Rotation,
            {{0, {0, 0, 4}},
             {0.3f, {-30, 0, 110}},
             {0.9f, {-30, 0, 115}},
             {1.2f, {-95, 0, 5}},
             {1.4f, {-70, 0, 5}},
             {1.6f, {-100, 0, 5}},
             {1.8f, {-70, 0, 5}},
             {2, {-95, 0, 5}}})
      .Keys("LegR", P::Rotation, {{0, {0, 0, 0}}, {1.1f, {0, 0, 0}}, {1.3f, {-25, 0, 0}}, {2, {-25, 0, 0}}})
      .Keys("LegL", P::Rotation, {{0, {0, 0, 0}}, {1.1f, {0, 0, 0}}, {1.3f, {12, 0, 0}}, {2, {12, 0, 0}}});
  return c;
}

AnimationClipPtr ProceduralClips::Dance(int variant) {
  auto c = Clip("Dance", 1.2f, true);
  // Maps any variant to 0..3. The added 4 is needed because % keeps the sign in C++: variant 5
  // gives 0, the first dance, and variant 0 gives -1, then 3, the fourth.
  switch ((((variant - 1) % 4) + 4) % 4) {
    case 0:  // hip sway with arms waving overhead
      c->Swing("Body", P::Rotation, {0, 0, 12}, 2)
          .Swing("ArmL", P::Rotation, {0, 0, 25}, 2, 0, {0, 0, -140})
          .Swing("ArmR", P::Rotation, {0, 0, 25}, 2, 0, {0, 0, 140});
      break;
    case 1:  // bouncing with arms pumping
      c->Animate("Body", P::Position,
                 [](float t) {
                   // The sine passes zero every 0.3 s, so taking its absolute value gives four
                   // bounces of 0.12 in a 1.2 s pass.
                   return Vec3{0, 0.12f * std::abs(std::sin(3.14159265f * 4 * t / 1.2f)), 0};
                 })
          .Swing("ArmL", P::Rotation, {60, 0, 0}, 4, 0, {-60, 0, -10})
          .Swing("ArmR", P::Rotation, {60, 0, 0}, 4, 0.5f, {-60, 0, 10});
      break;
    case 2:  // a twirl
      // A full turn in four even quarter steps; 360 is the same facing as 0, so the loop carries
      // on turning smoothly.
      c->Keys("Body", P::Rotation,
              {{0, {0, 0, 0}},
               {0.3f, {0, 90, 0}},
               {0.6f, {0, 180, 0}},
               {0.9f, {0, 270, 0}},
               {1.2f, {0, 360, 0}}})
          .Animate("ArmL", P::Rotation,
                   [](float) {
                     return Vec3{0, 0, -90};
                   })
          .Animate("ArmR", P::Rotation, [](float) {
            return Vec3{0, 0, 90};
          });
      break;
    default:  // side steps with clapping
      // The arms swing with opposite signs, bringing the hands together and apart, while both legs
      // share one sign and lean the same way.
      c->Swing("Body", P::Position, {0.12f, 0, 0}, 1)
          .Swing("ArmL", P::Rotation, {0, 0, 30}, 4, 0, {-80, 0, 10})
          .Swing("ArmR", P::Rotation, {0, 0, -30}, 4, 0, {-80, 0, -10})
          .Swing("LegL", P::Rotation, {0, 0, 15}, 1)
          .Swing("LegR", P::Rotation, {0, 0, 15}, 1);
      break;
  }
  // Added after the switch, so all four dances share the head's sway.
  c->Swing("Head", P::Rotation, {0, 0, 10}, 2);
  return c;
}

AnimationClipPtr ProceduralClips::GiftBoxOpen() {
  auto c = Clip("open", 0.8f, false);
  // Until 0.15 s the lid only sinks by 0.03 while the box flattens to 0.85 and widens to 1.12.
  // Then the lid rises to 0.6 and starts to turn, reaching -120 as it comes down behind. The scale
  // returns to 1, but the lid stays off, as the clip does not loop.
  c->Keys("Lid", P::Position,
          {{0, {0, 0, 0}}, {0.15f, {0, -0.03f, 0}}, {0.45f, {0, 0.6f, -0.2f}}, {0.8f, {0, 0.35f, -0.45f}}})
      .Keys("Lid", P::Rotation,
            {{0, {0, 0, 0}}, {0.15f, {0, 0, 0}}, {0.45f, {-70, 0, 0}}, {0.8f, {-120, 0, 0}}})
      .Keys("", P::Scale,
            {{0, {1, 1, 1}},
             {0.15f, {1.12f, 0.85f, 1.12f}},
             {0.35f, {0.95f, 1.08f, 0.95f}},
             {0.8f, {1, 1, 1}}});
  return c;
}

}  // namespace engine
