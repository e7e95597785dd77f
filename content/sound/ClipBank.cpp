/*
 * Synthesises the game's sounds in code instead of loading them. Small helpers add tones, noises
 * and voices to a Synth, a Recipe joins a name and a length with a function that calls them, and
 * Make renders a recipe into a clip. The ClipBank constructor renders everything in one go: the
 * sound sets of the characters, the numbered table and the groups of alternatives for enemies,
 * shots and blasts. Shared keeps one bank for the whole program, and the lookups then only hand
 * out what is already rendered. A clip's id is its position in the table, so the order there
 * matters.
 */
#include "content/sound/ClipBank.h"

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/audio/Synth.h"

namespace game {

using engine::AudioClipPtr;
using engine::Envelope;
using engine::Synth;
using engine::Vowel;
using engine::Wave;

namespace {

// Equal-tempered pitch, in semitones from A4.
float Note(int semitones) {
  // Twelve semitones double the frequency: kC5 = 3 gives 440 × 2^0.25, about 523 Hz.
  return 440.0f * std::exp2(static_cast<float>(semitones) / 12.0f);
}
// Distances from A4, so notes below it are negative and an octave adds 12: kC5 is 3 and kC6 is 15.
constexpr int kC5 = 3, kE5 = 7, kG5 = 10, kB5 = 14, kC6 = 15, kE6 = 19, kG6 = 22, kC7 = 27;
constexpr int kG4 = -2, kE4 = -5, kF4 = -4, kFs4 = -3;

// The base of the other voices, which change single fields of its result. Recipes do the same with
// the returned value before adding it to the Synth.
Synth::Voice ManVoice(float start, float length, float pitch, float endPitch, std::vector<Vowel> vowels) {
  Synth::Voice v;
  v.start = start;
  v.length = length;
  v.pitchHz = pitch;
  v.endPitchHz = endPitch;
  v.vowels = std::move(vowels);
  v.amplitude = 0.6f;
  return v;
}

// Changes the timbre only. The pitch is used as given, so the caller has to pass one that is
// already high, such as the 300 to 420 Hz of "princess_yay".
Synth::Voice WomanVoice(float start, float length, float pitch, float endPitch, std::vector<Vowel> vowels) {
  Synth::Voice v = ManVoice(start, length, pitch, endPitch, std::move(vowels));
  v.formantScale = 1.18f;
  v.breath = 0.1f;
  v.vibratoSemitones = 0.5f;
  v.vibratoHz = 6.5f;
  return v;
}

// The boss: a deep, rough voice from a big chest.
Synth::Voice BossVoice(float start, float length, float pitch, float endPitch, std::vector<Vowel> vowels) {
  // Here too the pitch is the caller's business: the table passes 79 to 110 Hz, while VoiceOf
  // lowers a man's pitch first.
  Synth::Voice v = ManVoice(start, length, pitch, endPitch, std::move(vowels));
  v.formantScale = 0.86f;
  v.roughness = 0.35f;
  v.amplitude = 0.8f;
  return v;
}

// Takes the voice by value and returns the changed copy, so it can wrap a voice maker within one
// expression. It gives a syllable its breathy "h", as in "hey".
Synth::Voice Aspirated(Synth::Voice v, float seconds = 0.06f) {
  v.aspiration = seconds;
  return v;
}

// The counterpart of Aspirated for syllables that begin with a hard consonant, as in "go".
Synth::Voice Plosive(Synth::Voice v, float strength = 0.7f) {
  v.plosive = strength;
  return v;
}

// A dull body impact: a falling low sine and a short muffled noise.
void Thud(Synth& s, float start, float hz, float amplitude) {
  // The tone drops by an octave, for example from 110 to 55 Hz, which makes it read as a blow and
  // not as a note.
  s.Add(Synth::Tone{Wave::Sine, hz, hz * 0.5f, start, 0.18f, amplitude, {0.002f, 0.16f, 0, 0.01f}});
  s.Add(Synth::Noise{start, 0.08f, amplitude * 0.6f, {0.001f, 0.07f, 0, 0.01f}, 700, 250});
}

// Struck metal: inharmonic partials that ring for `decay` seconds, the high ones dying first.
void Metal(Synth& s, float start, float hz, float decay, float amplitude) {
  // The ratios are not whole numbers, so the partials do not blend into one musical pitch and the
  // ear hears metal.
  constexpr std::array<float, 5> kRatio{1.0f, 2.76f, 5.40f, 8.93f, 13.3f};
  constexpr std::array<float, 5> kLevel{1.0f, 0.7f, 0.45f, 0.3f, 0.2f};
  for (size_t k = 0; k < kRatio.size(); ++k) {
    // Each higher partial gets a shorter ring: a decay of 0.35 s stays 0.35 for the first and
    // shrinks to 0.35 / 3.4, about 0.10 s, for the fifth.
    float d = decay / (1 + 0.6f * static_cast<float>(k));
    s.Add(Synth::Tone{Wave::Sine, hz * kRatio[k], 0, start, d, amplitude * kLevel[k], {0.001f, d, 0, 0.01f}});
  }
  // The click of the strike itself. Its length is fixed, however long the metal rings.
  s.Add(Synth::Noise{start, 0.03f, amplitude * 0.8f, {0.0005f, 0.025f, 0, 0.005f}, 0, 0, 2000});
}

// A bell-like chime: a sine with two soft upper partials.
void Chime(Synth& s, float start, float hz, float amplitude, float decay) {
  s.Add(Synth::Tone{Wave::Sine, hz, 0, start, decay, amplitude, {0.002f, decay, 0, 0.02f}});
  // The upper partials fade sooner than the base tone, so the chime starts bright and ends as a
  // pure sine. The factor 2.01 puts this one slightly off the octave.
  s.Add(Synth::Tone{
      Wave::Sine, hz * 2.01f, 0, start, decay * 0.6f, amplitude * 0.3f, {0.002f, decay * 0.6f, 0, 0.02f}});
  s.Add(Synth::Tone{
      Wave::Sine, hz * 3.0f, 0, start, decay * 0.3f, amplitude * 0.12f, {0.002f, decay * 0.3f, 0, 0.02f}});
}

// The two-note coin pickup.
void Coin(Synth& s, float start, float amplitude) {
  // The second note starts at 0.07 s, just as the first ends, and lies five semitones higher. The
  // whole pickup takes 0.42 s, which fits the 0.45 s of "coin_pickup".
  s.Add(Synth::Tone{Wave::Square, Note(kB5), 0, start, 0.07f, amplitude, {0.002f, 1, 1, 0.005f}});
  s.Add(Synth::Tone{Wave::Square, Note(kE6), 0, start + 0.07f, 0.35f, amplitude, {0.002f, 0.35f, 0, 0.02f}});
}

// A brassy held note for fanfares.
void Brass(Synth& s, float start, float hz, float length, float amplitude) {
  Synth::Tone t{Wave::Saw, hz, 0, start, length, amplitude, {0.03f, 0.3f, 0.7f, 0.08f}};
  t.vibratoHz = 5.5f;
  t.vibratoSemitones = 0.08f;
  s.Add(t);
}

// An explosion: a noise burst whose brightness falls away, a sub-bass drop and some grit.
void Boom(Synth& s, float start, float length, float brightness, float amplitude) {
  // `brightness` shapes only the noise. The bass drop is the same for every blast apart from its
  // length and level, which follow the arguments.
  s.Add(Synth::Noise{start, length, amplitude, {0.004f, length * 0.8f, 0, 0.05f}, brightness, 120});
  s.Add(Synth::Tone{
      Wave::Sine, 75, 28, start, length * 0.7f, amplitude * 0.9f, {0.003f, length * 0.6f, 0, 0.05f}});
}

// One sound to render: `seconds` is the length the Synth is created with, and the starts and
// lengths used in `build` are seconds within it.
struct Recipe {
  const char* name;
  float seconds;
  std::function<void(Synth&)> build;
};

// Runs the build at once, so a build may capture short-lived values. Builds call LowPass, Saturate
// and Echo after their last Add, so that these cover the whole sound.
AudioClipPtr Make(const Recipe& r) {
  Synth s(r.seconds);
  r.build(s);
  return s.ToClip(r.name);
}

// The index of an entry is its clip id, so inserting or reordering entries changes what existing
// ids play. The array has a fixed size: one entry too many does not compile, but one too few does
// and leaves a last recipe with an empty `build`, and calling that throws std::bad_function_call.
const std::array<Recipe, ClipBank::kClipCount>& ClipTable() {
  static const std::array<Recipe, ClipBank::kClipCount> table = {{
      // 0..5: the boss's men shout as they run.
      {"man_hey", 0.45f, [](Synth& s) { s.Add(Aspirated(ManVoice(0, 0.38f, 145, 118, {Vowel::E, Vowel::I}))); }},
      {"man_go", 0.45f, [](Synth& s) { s.Add(Plosive(ManVoice(0, 0.38f, 135, 105, {Vowel::O, Vowel::U}))); }},
      {"man_yaah", 0.6f,
       [](Synth& s) {
         // Roughness has no wrapper like Aspirated, so the voice is held in a variable to set it.
         // The pitch rises here, from 120 to 150 Hz, to sound like a charge.
         Synth::Voice v = ManVoice(0, 0.52f, 120, 150, {Vowel::I, Vowel::A, Vowel::A});
         v.roughness = 0.15f;
         s.Add(v);
       }},
      {"man_huh_ha", 0.6f,
       [](Synth& s) {
         s.Add(Aspirated(ManVoice(0, 0.18f, 125, 115, {Vowel::A}), 0.05f));
         // Starts 0.06 s after the first syllable has ended; the gap is what separates "huh" from
         // "ha".
         s.Add(Aspirated(ManVoice(0.24f, 0.3f, 150, 120, {Vowel::A, Vowel::A}), 0.05f));
       }},
      {"man_get_him", 0.6f,
       [](Synth& s) {
         s.Add(Plosive(ManVoice(0, 0.16f, 140, 135, {Vowel::E}), 0.5f));
         s.Add(Aspirated(ManVoice(0.2f, 0.32f, 150, 110, {Vowel::I, Vowel::U}), 0.05f));
       }},
      {"man_oi", 0.45f, [](Synth& s) { s.Add(ManVoice(0, 0.38f, 115, 145, {Vowel::O, Vowel::I})); }},
      // 6: a man's grunt.
      {"man_grunt", 0.3f,
       [](Synth& s) {
         Synth::Voice v = ManVoice(0, 0.22f, 105, 90, {Vowel::Er, Vowel::U});
         v.roughness = 0.25f;
         s.Add(v);
       }},
      // 7: the rope hits an enemy's head: a hollow bonk.
      {"head_bonk", 0.3f,
       [](Synth& s) {
         s.Add(Synth::Tone{Wave::Sine, 820, 260, 0, 0.2f, 0.7f, {0.001f, 0.18f, 0, 0.02f}});
         s.Add(Synth::Tone{Wave::Triangle, 190, 120, 0, 0.15f, 0.5f, {0.001f, 0.12f, 0, 0.02f}});
         s.Add(Synth::Noise{0, 0.025f, 0.5f, {0.0005f, 0.02f, 0, 0.005f}, 4000, 1500});
       }},
      // 8: the rope leaves the gun.
      {"rope_whoosh", 0.35f,
       [](Synth& s) { s.Add(Synth::Noise{0, 0.32f, 0.8f, {0.06f, 0.25f, 0.2f, 0.1f}, 500, 4500, 200}); }},
      // 9: a rope hits a body.
      {"body_hit", 0.25f, [](Synth& s) { Thud(s, 0, 110, 0.8f); }},
      // 10: a rope slaps a hand or foot.
      {"limb_slap", 0.15f,
       [](Synth& s) {
         s.Add(Synth::Noise{0, 0.06f, 0.8f, {0.0005f, 0.05f, 0, 0.01f}, 6000, 2500, 900});
         Thud(s, 0, 180, 0.3f);
       }},
      // 11: something falls into water.
      {"water_splash", 0.75f,
       [](Synth& s) {
         s.Add(Synth::Noise{0, 0.7f, 0.8f, {0.005f, 0.6f, 0, 0.1f}, 3500, 700, 150});
         s.Add(Synth::Noise{0.08f, 0.4f, 0.4f, {0.01f, 0.35f, 0, 0.05f}, 5000, 1500, 600});
         // A short tone that rises from 300 to 900 Hz just after the impact adds the bubble to the
         // noise of the splash.
         s.Add(Synth::Tone{Wave::Sine, 300, 900, 0.02f, 0.12f, 0.3f, {0.005f, 0.1f, 0, 0.02f}});
       }},
      // 12: a weapon is knocked out of a hand and clatters down.
      {"weapon_clatter", 0.7f,
       [](Synth& s) {
         // Three strikes, each softer than the last and with shrinking gaps of 0.16 s and then
         // 0.11 s, as when a dropped object bounces to rest.
         Metal(s, 0, 610, 0.35f, 0.5f);
         Metal(s, 0.16f, 540, 0.3f, 0.35f);
         Metal(s, 0.27f, 650, 0.25f, 0.2f);
       }},
      // 13: a barrel's fuse hisses.
      {"fuse_hiss", 0.65f,
       [](Synth& s) { s.Add(Synth::Noise{0, 0.6f, 0.6f, {0.02f, 1, 1, 0.1f}, 0, 0, 3500}); }},
      // 14: one footstep.
      {"footstep", 0.2f,
       [](Synth& s) {
         Thud(s, 0, 90, 0.6f);
         s.Add(Synth::Noise{0, 0.05f, 0.25f, {0.001f, 0.04f, 0, 0.01f}, 0, 0, 2500});
       }},
      // 15: a button click.
      {"button_click", 0.06f,
       [](Synth& s) {
         s.Add(Synth::Tone{Wave::Square, 1800, 1400, 0, 0.018f, 0.5f, {0.0005f, 0.015f, 0, 0.003f}});
         s.Add(Synth::Tone{Wave::Sine, 1100, 900, 0, 0.05f, 0.6f, {0.0005f, 0.04f, 0, 0.005f}});
       }},
      // 16: a soft back click.
      {"back_click", 0.07f,
       [](Synth& s) { s.Add(Synth::Tone{Wave::Sine, 850, 560, 0, 0.06f, 0.7f, {0.001f, 0.05f, 0, 0.005f}}); }},
      // 17: a swinging weight is shot loose: a chain rattles and the weight creaks away.
      {"weight_release", 0.7f,
       [](Synth& s) {
         // The fixed seed gives the same rattle each time the program runs, although another
         // standard library may draw other values from the distributions.
         std::mt19937 rng(17);
         std::uniform_real_distribution<float> jitter(0.0f, 0.035f), pitch(1800, 2600);
         // Nine links, the last at about 0.36 s. The jitter stays below the step of 0.045 s, so
         // the links keep their order.
         for (float t = 0; t < 0.4f; t += 0.045f) Metal(s, t + jitter(rng), pitch(rng), 0.08f, 0.25f);
         s.Add(Synth::Tone{Wave::Saw, 95, 60, 0.05f, 0.5f, 0.15f, {0.05f, 0.4f, 0.3f, 0.1f}});
       }},
      // 18: the power meter is full: a rising sweep into a bright chord.
      {"power_full", 0.9f,
       [](Synth& s) {
         s.Add(Synth::Tone{Wave::Saw, 220, 1200, 0, 0.35f, 0.25f, {0.02f, 1, 1, 0.02f}});
         // The chimes begin where the sweep ends and only 0.04 s apart, so they are heard as one
         // chord with a slight roll.
         for (int i = 0; i < 3; ++i) Chime(s, 0.35f + 0.04f * i, Note(std::array{kC6, kE6, kG6}[i]), 0.3f, 0.5f);
         s.LowPass(6000);
       }},
      // 19: the win fanfare.
      {"win_fanfare", 1.5f,
       [](Synth& s) {
         const std::array notes{kC5, kE5, kG5, kC6};
         // The notes are 0.14 s long but start every 0.12 s, so they run into each other. The last
         // ends at 0.36 + 0.14 = 0.5 s, where the chord comes in.
         for (int i = 0; i < 4; ++i) Brass(s, 0.12f * i, Note(notes[i]), 0.14f, 0.3f);
         // Four notes sound together, so each is quieter than the single notes before: 4 × 0.18 =
         // 0.72 in sum.
         for (int n : {kC5, kE5, kG5, kC6}) Brass(s, 0.5f, Note(n), 0.95f, 0.18f);
         Chime(s, 0.5f, Note(kC7), 0.15f, 0.8f);
         s.LowPass(4500);
       }},
      // 20: the level is lost: a sad falling trombone.
      {"lose_trombone", 1.8f,
       [](Synth& s) {
         const std::array notes{kG4, kFs4, kF4};
         for (int i = 0; i < 3; ++i) Brass(s, 0.32f * i, Note(notes[i]), 0.3f, 0.35f);
         // The fourth step of the run, at 3 × 0.32 = 0.96 s. The factor 0.94 lets it sag by about
         // one more semitone while it is held.
         Synth::Tone last{Wave::Saw, Note(kE4), Note(kE4) * 0.94f, 0.96f, 0.8f, 0.35f, {0.03f, 0.5f, 0.6f, 0.2f}};
         last.vibratoHz = 6;
         last.vibratoSemitones = 0.4f;
         s.Add(last);
         s.LowPass(1800);
       }},
      // 21: a coin reward starts: a shower of coins.
      {"coin_shower", 1.3f,
       [](Synth& s) {
         std::mt19937 rng(21);
         std::uniform_real_distribution<float> jitter(0.0f, 0.04f);
         // The level falls from 0.25 for the first coin to 0.25 × 5/16, about 0.08, for the
         // twelfth. That one ends by 1.23 s even with the largest jitter, within the clip's 1.3 s.
         for (int i = 0; i < 12; ++i) Coin(s, 0.07f * i + jitter(rng), 0.25f * (1 - i / 16.0f));
         s.LowPass(7000);
       }},
      // 22: a gun upgrade is bought: a quick power-up run.
      {"upgrade_powerup", 0.9f,
       [](Synth& s) {
         const std::array notes{kC5, kE5, kG5, kC6, kE6, kG6, kC7};
         for (int i = 0; i < 7; ++i)
           s.Add(Synth::Tone{Wave::Square, Note(notes[i]), 0, 0.05f * i, 0.07f, 0.2f, {0.002f, 1, 1, 0.01f}});
         // Takes over the top note of the run, whose last step ends at 0.37 s, and lets it ring
         // on.
         Chime(s, 0.35f, Note(kC7), 0.35f, 0.5f);
         s.LowPass(6000);
       }},
      // 23: a shop item is unlocked: a sparkling arpeggio.
      {"item_unlock", 1.1f,
       [](Synth& s) {
         const std::array notes{kG5, kC6, kE6, kG6, kC7};
         // Each chime lasts 0.6 s while all five start within 0.28 s, so the arpeggio piles up
         // into a ringing chord.
         for (int i = 0; i < 5; ++i) Chime(s, 0.07f * i, Note(notes[i]), 0.3f, 0.6f);
         s.Add(Synth::Noise{0.1f, 0.8f, 0.12f, {0.1f, 0.7f, 0, 0.1f}, 0, 0, 6000});
       }},
      // 24: a reward is granted: "ta-da!".
      {"reward_tada", 1.6f,
       [](Synth& s) {
         // The short "ta"; the chord from 0.16 s on is the "da".
         Brass(s, 0, Note(kG4), 0.12f, 0.3f);
         for (int n : {kC5, kE5, kG5, kC6}) Brass(s, 0.16f, Note(n), 1.2f, 0.2f);
         for (int i = 0; i < 4; ++i) Chime(s, 0.2f + 0.08f * i, Note(std::array{kC6, kE6, kG6, kC7}[i]), 0.2f, 0.7f);
         s.LowPass(5000);
       }},
      // 25: not enough coins: a low "nuh-uh" buzz.
      {"not_enough_buzz", 0.4f,
       [](Synth& s) {
         s.Add(Synth::Tone{Wave::Square, 220, 0, 0, 0.15f, 0.35f, {0.005f, 1, 1, 0.02f}});
         // About four semitones below the first buzz and a little longer, which gives the falling
         // "nuh-uh".
         s.Add(Synth::Tone{Wave::Square, 175, 0, 0.18f, 0.2f, 0.35f, {0.005f, 1, 1, 0.04f}});
         s.LowPass(1500);
       }},
      // 26: a shop tab is chosen.
      {"tab_pop", 0.08f,
       [](Synth& s) { s.Add(Synth::Tone{Wave::Sine, 600, 950, 0, 0.07f, 0.7f, {0.002f, 0.06f, 0, 0.01f}}); }},
      // 27: a flying coin reaches the counter.
      {"coin_pickup", 0.45f, [](Synth& s) { Coin(s, 0, 0.4f); s.LowPass(7000); }},
      // 28: an owned item is selected: a bubbly pop.
      {"select_pop", 0.1f,
       [](Synth& s) { s.Add(Synth::Tone{Wave::Sine, 380, 1300, 0, 0.09f, 0.7f, {0.002f, 0.08f, 0, 0.01f}}); }},
      // 29: a locked item is clicked: the clack of a lock.
      {"locked_clack", 0.2f,
       [](Synth& s) {
         s.Add(Synth::Noise{0, 0.03f, 0.6f, {0.0005f, 0.025f, 0, 0.005f}, 3000, 1200, 400});
         s.Add(Synth::Noise{0.07f, 0.03f, 0.5f, {0.0005f, 0.025f, 0, 0.005f}, 2500, 1000, 400});
         s.Add(Synth::Tone{Wave::Triangle, 160, 120, 0, 0.15f, 0.4f, {0.001f, 0.12f, 0, 0.02f}});
       }},
      // 30: nothing left to sell: a falling double blip.
      {"nothing_blip", 0.22f,
       [](Synth& s) {
         s.Add(Synth::Tone{Wave::Triangle, 660, 0, 0, 0.08f, 0.6f, {0.002f, 1, 1, 0.01f}});
         s.Add(Synth::Tone{Wave::Triangle, 440, 0, 0.11f, 0.1f, 0.6f, {0.002f, 1, 1, 0.02f}});
       }},
      // 31: the special power is taken: a magic swell.
      {"special_magic", 1.0f,
       [](Synth& s) {
         s.Add(Synth::Noise{0, 0.7f, 0.3f, {0.4f, 0.3f, 0, 0.2f}, 400, 6000, 300});
         s.Add(Synth::Tone{Wave::Sine, 110, 220, 0, 0.8f, 0.35f, {0.3f, 0.5f, 0.3f, 0.2f}});
         // Climbs in equal steps of four semitones, from 15 up to 35 (about 3320 Hz), so no note
         // sounds like the end of the run.
         for (int i = 0; i < 6; ++i) Chime(s, 0.3f + 0.06f * i, Note(kC6 + 4 * i), 0.15f, 0.35f);
       }},
      // 32: a big explosion.
      {"explosion_big", 1.5f, [](Synth& s) { Boom(s, 0, 1.4f, 2500, 0.9f); s.Saturate(1.8f); }},
      // 33: a tick of the random highlight.
      {"picker_tick", 0.05f,
       [](Synth& s) {
         s.Add(Synth::Tone{Wave::Sine, 1500, 1300, 0, 0.04f, 0.6f, {0.0005f, 0.03f, 0, 0.005f}});
         s.Add(Synth::Noise{0, 0.01f, 0.4f, {0.0005f, 0.008f, 0, 0.002f}, 0, 0, 2000});
       }},
      // 34: the gift panel opens: twinkling bells.
      {"gift_twinkle", 1.0f,
       [](Synth& s) {
         const std::array notes{kE6, kC6, kG6, kE6, kC7};
         for (int i = 0; i < 5; ++i) Chime(s, 0.09f * i, Note(notes[i]), 0.25f, 0.4f);
         s.Echo(0.12f, 0.3f);
       }},
      // 35: a small blast.
      {"explosion_small", 0.8f, [](Synth& s) { Boom(s, 0, 0.7f, 2200, 0.8f); s.Saturate(1.3f); }},
      // 36: a distant boom.
      {"explosion_far", 1.2f, [](Synth& s) { Boom(s, 0, 1.1f, 700, 0.8f); s.LowPass(900); }},
      // 37: the boss shows up laughing "mwa-ha-ha-ha".
      {"boss_laugh", 1.4f,
       [](Synth& s) {
         s.Add(BossVoice(0, 0.35f, 95, 100, {Vowel::U, Vowel::A}));
         for (int i = 0; i < 3; ++i)
           s.Add(Aspirated(BossVoice(0.42f + 0.27f * i, 0.22f, 105 - 8.0f * i, 95 - 8.0f * i, {Vowel::A}), 0.05f));
       }},
      // 38: the boss's "go, go!".
      {"boss_gogo", 0.9f,
       [](Synth& s) {
         s.Add(Plosive(BossVoice(0, 0.32f, 100, 90, {Vowel::O, Vowel::U}), 0.8f));
         s.Add(Plosive(BossVoice(0.4f, 0.42f, 110, 85, {Vowel::O, Vowel::U}), 0.8f));
       }},
      // 39: the cage drops: a heavy metal clang.
      {"cage_clang", 1.5f,
       [](Synth& s) {
         Metal(s, 0, 210, 1.4f, 0.5f);
         // A second piece of metal, 5 ms later and at about 1.5 times the pitch, thickens the
         // clang; the thud below gives it weight.
         Metal(s, 0.005f, 317, 1.0f, 0.3f);
         Thud(s, 0, 70, 0.8f);
       }},
      // 40: a sound zone: a gust of wind.
      {"zone_wind", 1.6f,
       [](Synth& s) {
         s.Add(Synth::Noise{0, 1.5f, 0.7f, {0.5f, 1.5f, 0.3f, 0.5f}, 300, 1200, 150});
         // Darkens while the first gust brightens, so the wind keeps changing for as long as both
         // sound.
         s.Add(Synth::Noise{0.3f, 1.0f, 0.3f, {0.4f, 0.8f, 0.2f, 0.3f}, 900, 500, 400});
       }},
      // 41: a sound zone: birds chirping.
      {"zone_birds", 1.2f,
       [](Synth& s) {
         std::mt19937 rng(41);
         std::uniform_real_distribution<float> pitch(2600, 3800);
         // Seven birdcalls, the last at 0.96 s. Each has two parts: drawn at 3000 Hz, the call
         // sweeps up from 3000 to 4050 Hz and then down from 3600 to 2700 Hz.
         for (float t = 0; t < 1.0f; t += 0.16f) {
           float hz = pitch(rng);
           s.Add(Synth::Tone{Wave::Sine, hz, hz * 1.35f, t, 0.06f, 0.4f, {0.005f, 0.05f, 0, 0.01f}});
           s.Add(Synth::Tone{Wave::Sine, hz * 1.2f, hz * 0.9f, t + 0.07f, 0.05f, 0.3f, {0.005f, 0.04f, 0, 0.01f}});
         }
       }},
      // 42: the princess is rescued: "yaay!".
      {"princess_yay", 0.85f,
       [](Synth& s) { s.Add(WomanVoice(0, 0.75f, 300, 420, {Vowel::I, Vowel::E, Vowel::E, Vowel::I})); }},
      // 43: the princess calls "help! help!".
      {"princess_help", 1.1f,
       [](Synth& s) {
         s.Add(Aspirated(WomanVoice(0, 0.42f, 340, 390, {Vowel::E, Vowel::E, Vowel::U}), 0.05f));
         // The second call starts and ends 20 Hz higher than the first, which makes it more
         // urgent.
         s.Add(Aspirated(WomanVoice(0.55f, 0.5f, 360, 410, {Vowel::E, Vowel::E, Vowel::U}), 0.05f));
       }},
  }};
  return table;
}

using Kind = SoundEffects::SfxType;

// The voice maker of a character's voice.
Synth::Voice VoiceOf(ClipBank::Voice voice, float start, float length, float pitch, float endPitch,
                     std::vector<Vowel> vowels) {
  // The pitches are given as for a man and scaled for the others: the 170 to 210 Hz of "hup"
  // becomes 102 to 126 for the boss and 357 to 441 for the princess. The man takes the return at
  // the end.
  switch (voice) {
    case ClipBank::Voice::Boss:
      return BossVoice(start, length, pitch * 0.6f, endPitch * 0.6f, std::move(vowels));
    case ClipBank::Voice::Princess:
      return WomanVoice(start, length, pitch * 2.1f, endPitch * 2.1f, std::move(vowels));
    case ClipBank::Voice::Man:
      break;
  }
  return ManVoice(start, length, pitch, endPitch, std::move(vowels));
}

// One kind of a character's sound set: two alternatives, each a recipe in that voice.
std::vector<AudioClipPtr> CharacterKind(ClipBank::Voice voice, Kind kind) {
  // The pitch of the footstep thud, lower for a heavier character. Only the Parkur kind uses it.
  const float step = voice == ClipBank::Voice::Boss       ? 70.0f
                     : voice == ClipBank::Voice::Princess ? 150.0f
                                                          : 95.0f;
  auto make = [](const char* name, float seconds, std::function<void(Synth&)> build) {
    return Make({name, seconds, std::move(build)});
  };
  // Captures the voice by value, and the builds below copy this lambda in turn, so none of them
  // refers to a local variable.
  auto voiced = [voice](float start, float length, float pitch, float endPitch, std::vector<Vowel> vowels) {
    return VoiceOf(voice, start, length, pitch, endPitch, std::move(vowels));
  };
  // There is no default case: Oops breaks out to the return at the end, and a compiler that checks
  // switches over enums can point out a newly added kind.
  switch (kind) {
    case Kind::Jump:
      return {make("hup", 0.3f,
                   [=](Synth& s) { s.Add(Aspirated(voiced(0, 0.16f, 170, 210, {Vowel::U}), 0.04f)); }),
              make("hop", 0.3f,
                   [=](Synth& s) { s.Add(Aspirated(voiced(0, 0.18f, 160, 200, {Vowel::O}), 0.05f)); })};
    case Kind::Parkur:
      return {make("step_l", 0.2f,
                   [=](Synth& s) {
                     Thud(s, 0, step, 0.55f);
                     s.Add(Synth::Noise{0.005f, 0.06f, 0.25f, {0.001f, 0.05f, 0, 0.01f}, 0, 0, 2200});
                   }),
              make("step_r", 0.2f, [=](Synth& s) {
                // The other foot: 10% higher and slightly softer, 77 Hz against 70 for the boss,
                // so that two steps in a row do not sound the same.
                Thud(s, 0, step * 1.1f, 0.5f);
                s.Add(Synth::Noise{0.005f, 0.05f, 0.25f, {0.001f, 0.045f, 0, 0.01f}, 0, 0, 2600});
              })};
    case Kind::Attack:
      return {make("swish_hah", 0.45f,
                   [=](Synth& s) {
                     s.Add(Synth::Noise{0, 0.28f, 0.5f, {0.08f, 0.2f, 0, 0.04f}, 600, 4000, 300});
                     // The shout comes in 0.12 s after the swish has started, so the swing is
                     // heard first.
                     s.Add(Aspirated(voiced(0.12f, 0.2f, 150, 120, {Vowel::A}), 0.05f));
                   }),
              make("swish_hyah", 0.5f, [=](Synth& s) {
                s.Add(Synth::Noise{0, 0.3f, 0.5f, {0.1f, 0.2f, 0, 0.04f}, 500, 3500, 300});
                s.Add(Aspirated(voiced(0.1f, 0.28f, 160, 130, {Vowel::I, Vowel::A}), 0.06f));
              })};
    case Kind::Boss:
      return {make("roar", 1.3f,
                   [=](Synth& s) {
                     Synth::Voice v = voiced(0, 1.2f, 150, 105, {Vowel::A, Vowel::A, Vowel::O});
                     // Replaces the roughness and level that the voice maker has set, so the roar
                     // is equally harsh for all three characters and only pitch and timbre tell
                     // them apart.
                     v.roughness = 0.6f;
                     v.amplitude = 0.9f;
                     s.Add(v);
                     s.Saturate(1.5f);
                   }),
              make("roar_grr", 1.1f, [=](Synth& s) {
                Synth::Voice v = voiced(0, 1.0f, 130, 100, {Vowel::Er, Vowel::A});
                v.roughness = 0.7f;
                v.amplitude = 0.9f;
                s.Add(v);
                s.Saturate(1.6f);
              })};
    case Kind::Fall:
      return {make("whoa", 0.8f,
                   [=](Synth& s) {
                     s.Add(Aspirated(voiced(0, 0.7f, 200, 120, {Vowel::U, Vowel::O, Vowel::A}), 0.06f));
                   }),
              make("waah", 0.8f, [=](Synth& s) {
                s.Add(voiced(0, 0.7f, 220, 110, {Vowel::Ae, Vowel::A}));
              })};
    case Kind::Oops:
      break;
  }
  return {
      make("oh", 0.4f, [=](Synth& s) { s.Add(Aspirated(voiced(0, 0.28f, 190, 150, {Vowel::O}), 0.03f)); }),
      make("uh_oh", 0.6f, [=](Synth& s) {
        s.Add(voiced(0, 0.18f, 170, 180, {Vowel::Er}));
        s.Add(voiced(0.24f, 0.26f, 150, 120, {Vowel::O}));
      })};
}

}  // namespace

// Both lookups are checked, so a value outside either enum throws std::out_of_range. The reference
// stays valid as long as the bank does.
const std::vector<AudioClipPtr>& ClipBank::CharacterSounds(Voice voice, SoundEffects::SfxType kind) const {
  return characterSounds_.at(static_cast<size_t>(voice)).at(static_cast<size_t>(kind));
}

std::vector<KX_AudioClip> ClipBank::SoundSet(Voice voice) const {
  std::vector<KX_AudioClip> set;
  // Relies on the kinds being numbered from 0 without gaps. The entry of each kind ends up at the
  // index equal to its number.
  for (int kind = 0; kind < kSoundKinds; ++kind) {
    KX_AudioClip entry;
    entry.type = static_cast<Kind>(kind);
    entry.audioClips = CharacterSounds(voice, entry.type);
    set.push_back(std::move(entry));
  }
  return set;
}

ClipBank::ClipBank() {
  // The enum values serve as indices, so a new voice needs its place in characterSounds_ and in
  // this list as well.
  for (Voice voice : {Voice::Man, Voice::Boss, Voice::Princess})
    for (int kind = 0; kind < kSoundKinds; ++kind)
      characterSounds_[static_cast<size_t>(voice)][static_cast<size_t>(kind)] =
          CharacterKind(voice, static_cast<Kind>(kind));
  // Appending in table order is what makes the index in clips_ equal to the clip id.
  for (const Recipe& r : ClipTable()) clips_.push_back(Make(r));

  // From here on come groups of alternatives for one event, kept apart from the table and without
  // ids. In the hits, voice and thud start together, so that the cry belongs to the blow.
  enemyHits_ = {
      Make({"enemy_oof", 0.3f,
            [](Synth& s) {
              s.Add(ManVoice(0, 0.2f, 125, 100, {Vowel::U, Vowel::O}));
              Thud(s, 0, 120, 0.4f);
            }}),
      Make({"enemy_ugh", 0.3f,
            [](Synth& s) {
              Synth::Voice v = ManVoice(0, 0.22f, 115, 95, {Vowel::Er, Vowel::A});
              v.roughness = 0.2f;
              s.Add(v);
              Thud(s, 0, 100, 0.4f);
            }}),
      Make({"enemy_agh", 0.3f,
            [](Synth& s) {
              s.Add(Aspirated(ManVoice(0, 0.24f, 140, 110, {Vowel::A, Vowel::Er}), 0.03f));
              Thud(s, 0, 140, 0.3f);
            }}),
  };
  // Much longer than the hits and falling far: the first sinks from 135 to 70 Hz, nearly an
  // octave.
  enemyDeaths_ = {
      Make({"enemy_death_aargh", 1.0f,
            [](Synth& s) {
              Synth::Voice v = ManVoice(0, 0.9f, 135, 70, {Vowel::A, Vowel::A, Vowel::O});
              v.roughness = 0.3f;
              s.Add(v);
            }}),
      Make({"enemy_death_ohh", 1.1f,
            [](Synth& s) {
              s.Add(ManVoice(0, 1.0f, 120, 75, {Vowel::O, Vowel::U}));
            }}),
  };
  enemyYells_ = {
      Make({"enemy_yell_hyaa", 0.55f,
            [](Synth& s) {
              s.Add(Aspirated(ManVoice(0, 0.48f, 150, 170, {Vowel::I, Vowel::A}), 0.07f));
            }}),
      Make({"enemy_yell_come_on", 0.65f,
            [](Synth& s) {
              s.Add(Plosive(ManVoice(0, 0.2f, 140, 130, {Vowel::U, Vowel::A}), 0.6f));
              s.Add(ManVoice(0.24f, 0.35f, 150, 115, {Vowel::O, Vowel::U}));
            }}),
  };
  // A fast downward glide, from 1900 to 300 Hz in 0.14 s for the first, makes the twang of the
  // shot; noise and thud add the kick.
  gunShots_ = {
      Make({"gun_thwip", 0.2f,
            [](Synth& s) {
              s.Add(Synth::Tone{Wave::Triangle, 1900, 300, 0, 0.14f, 0.6f, {0.001f, 0.13f, 0, 0.01f}});
              s.Add(Synth::Noise{0, 0.05f, 0.5f, {0.0005f, 0.04f, 0, 0.01f}, 0, 0, 1500});
              Thud(s, 0, 160, 0.25f);
            }}),
      Make({"gun_thwap", 0.22f,
            [](Synth& s) {
              s.Add(Synth::Tone{Wave::Triangle, 1500, 220, 0, 0.16f, 0.6f, {0.001f, 0.15f, 0, 0.01f}});
              s.Add(Synth::Noise{0, 0.06f, 0.5f, {0.0005f, 0.05f, 0, 0.01f}, 5000, 1500, 800});
              Thud(s, 0, 130, 0.3f);
            }}),
  };
  blasts_ = {
      Make({"blast_barrel", 1.3f,
            [](Synth& s) {
              Boom(s, 0, 1.2f, 3000, 0.9f);
              s.Saturate(1.6f);
            }}),
      Make({"blast_power", 1.2f,
            [](Synth& s) {
              Boom(s, 0, 1.0f, 5000, 0.8f);
              // The falling saw tone sets this blast apart from the barrel's, which is noise and
              // bass alone.
              s.Add(Synth::Tone{Wave::Saw, 400, 80, 0, 0.5f, 0.2f, {0.002f, 0.45f, 0, 0.05f}});
              s.Saturate(1.4f);
            }}),
  };
  // The screams start high for a man and sink by more than an octave, 240 to 110 Hz in the first,
  // as if the voice were dropping away.
  fallingScreams_ = {
      Make({"fall_aaah", 1.8f,
            [](Synth& s) {
              Synth::Voice v = ManVoice(0, 1.7f, 240, 110, {Vowel::A, Vowel::A, Vowel::O});
              v.vibratoSemitones = 0.6f;
              v.vibratoHz = 7;
              s.Add(v);
            }}),
      Make({"fall_whoaa", 1.6f,
            [](Synth& s) {
              Synth::Voice v = Aspirated(ManVoice(0, 1.5f, 210, 100, {Vowel::U, Vowel::O, Vowel::A}), 0.08f);
              v.vibratoSemitones = 0.5f;
              v.vibratoHz = 6;
              s.Add(v);
            }}),
  };
  // Four steps a second, spaced evenly so that the loop point falls between two steps.
  walkingLoop_ =
      Make({"walking_loop", 1.0f, [](Synth& s) {
              // Steps start at 0.02, 0.27, 0.52 and 0.77 s, and the last thud is over by 0.95 s.
              // The first step of the next round follows at 1.02 s, again 0.25 s later. The
              // alternating pitch stands for the two feet.
              for (int i = 0; i < 4; ++i) {
                Thud(s, 0.02f + 0.25f * i, i % 2 ? 95.0f : 85.0f, 0.6f);
                s.Add(Synth::Noise{0.02f + 0.25f * i, 0.06f, 0.2f, {0.001f, 0.05f, 0, 0.01f}, 0, 0, 2500});
              }
            }});
}

// The bank is built on the first call, which therefore waits until every clip is rendered. The
// language makes this initialisation happen once even if several threads call at the same time.
const ClipBank& ClipBank::Shared() {
  static const ClipBank bank;
  return bank;
}

const AudioClipPtr& ClipBank::Clip(int id) const {
  // Tested while the id is still signed, since a negative one would turn into a huge index in the
  // cast below.
  if (id < 0 || id >= kClipCount)
    throw std::out_of_range("clip id " + std::to_string(id) + " is outside 0.." +
                            std::to_string(kClipCount - 1));
  return clips_[static_cast<size_t>(id)];
}

// Looks at the numbered clips only. A clip counts as present when it exists, has frames and is not
// silent; the null test has to come first, as the other two use the clip.
bool ClipBank::Complete() const {
  if (clips_.size() != kClipCount) return false;
  for (const AudioClipPtr& c : clips_)
    if (!c || c->Frames() == 0 || c->Peak() == 0) return false;
  return true;
}

}  // namespace game
