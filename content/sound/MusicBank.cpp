#include "content/sound/MusicBank.h"

#include <cmath>
#include <vector>

#include "engine/audio/Synth.h"

namespace game {

using engine::Envelope;
using engine::Synth;
using engine::Wave;

namespace {

// Equal-tempered pitch of a MIDI note number (69 is A4, 60 middle C).
float Midi(int note) {
  return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

// A chord of the progression: the bass's root and the notes above it.
struct Chord {
  int root;
  std::vector<int> tones;
};

// Seconds that ring on past a loop's end; folded back onto its start.
constexpr float kTail = 2.5f;

void Note(Synth& s, Wave wave, int note, float start, float length, float amplitude, Envelope envelope,
          float vibrato = 0) {
  Synth::Tone t;
  t.wave = wave;
  t.startHz = Midi(note);
  t.start = start;
  t.length = length;
  t.amplitude = amplitude;
  t.envelope = envelope;
  t.vibratoHz = 5;
  t.vibratoSemitones = vibrato;
  s.Add(t);
}

// 80 beats a minute, eight bars of four: a soft pad, a plucked arpeggio, a round bass and, in the second
// half, a slow tune over it.
engine::AudioClipPtr MakeCalm() {
  constexpr float kBeat = 0.75f, kBar = 4 * kBeat, kLoop = 8 * kBar;
  const Chord bars[8] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
                         {48, {60, 64, 67}}, {45, {57, 60, 64}}, {38, {57, 62, 65}}, {43, {55, 59, 62}}};
  // The tune of bars 5 to 8, as (note, beats); 0 rests.
  const std::vector<std::pair<int, float>> tune = {{76, 2}, {74, 1}, {72, 1}, {72, 2}, {69, 2},
                                                   {69, 1}, {72, 1}, {74, 2}, {71, 3}, {0, 1}};
  Synth s(kLoop + kTail);
  for (int bar = 0; bar < 8; ++bar) {
    const float at = bar * kBar;
    const Chord& c = bars[bar];
    for (int tone : c.tones) Note(s, Wave::Triangle, tone, at, kBar + 0.4f, 0.06f, {0.5f, 1, 1, 0.8f}, 0.08f);
    for (float beat : {0.0f, 2.0f})
      Note(s, Wave::Sine, c.root, at + beat * kBeat, 1.6f, 0.3f, {0.01f, 0.8f, 0.3f, 0.3f});
    const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int i = 0; i < 8; ++i) {
      const int tone = c.tones[static_cast<size_t>(pattern[i])] + (i >= 4 && i % 2 == 0 ? 12 : 0);
      Note(s, Wave::Sine, tone + 12, at + i * kBeat / 2, 0.6f, 0.07f, {0.004f, 0.35f, 0, 0.1f});
    }
  }
  float at = 4 * kBar;
  for (const auto& [note, beats] : tune) {
    if (note) Note(s, Wave::Triangle, note, at, beats * kBeat, 0.12f, {0.06f, 1.2f, 0.5f, 0.25f}, 0.15f);
    at += beats * kBeat;
  }
  s.Echo(kBeat * 0.75f, 0.3f).LowPass(6000).FoldLoop(kLoop);
  return s.ToLoopClip("music_calm", 0.7f);
}

// 120 beats a minute, eight bars of four: drums, a bouncing bass, off-beat chord stabs and a lead.
engine::AudioClipPtr MakeLively() {
  constexpr float kBeat = 0.5f, kBar = 4 * kBeat, kLoop = 8 * kBar;
  const Chord bars[8] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
                         {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {40, {56, 59, 64}}};
  // The lead over the eight bars, as (note, eighths); 0 rests.
  const std::vector<std::pair<int, int>> lead = {
      {76, 2}, {0, 1},  {76, 1}, {74, 1}, {72, 1}, {74, 2},  // bar 1
      {72, 3}, {69, 1}, {0, 4},                              // bar 2
      {67, 2}, {0, 1},  {67, 1}, {69, 1}, {72, 1}, {76, 2},  // bar 3
      {74, 6}, {0, 2},                                       // bar 4
      {76, 2}, {0, 1},  {76, 1}, {79, 1}, {76, 1}, {74, 2},  // bar 5
      {72, 3}, {69, 1}, {0, 4},                              // bar 6
      {67, 2}, {69, 2}, {72, 2}, {74, 2},                    // bar 7
      {71, 4}, {68, 4},                                      // bar 8
  };
  Synth s(kLoop + kTail);
  for (int bar = 0; bar < 8; ++bar) {
    const float at = bar * kBar;
    const Chord& c = bars[bar];
    for (int beat = 0; beat < 4; ++beat) {
      const float b = at + beat * kBeat;
      s.Add(Synth::Tone{Wave::Sine, 150, 45, b, 0.22f, 0.7f, {0.002f, 0.12f, 0, 0.03f}});
      if (beat % 2 == 1) {
        s.Add(Synth::Noise{b, 0.18f, 0.3f, {0.002f, 0.08f, 0, 0.04f}, 0, 0, 1500});
        s.Add(Synth::Tone{Wave::Triangle, 220, 160, b, 0.08f, 0.2f, {0.002f, 0.05f, 0, 0.02f}});
      }
      s.Add(Synth::Noise{b + kBeat / 2, 0.05f, 0.1f, {0.001f, 0.02f, 0, 0.01f}, 0, 0, 7000});
      for (int tone : c.tones)
        Note(s, Wave::Square, tone, b + kBeat / 2, 0.16f, 0.025f, {0.003f, 0.08f, 0.2f, 0.04f});
    }
    const int bass[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int i = 0; i < 8; ++i)
      Note(s, Wave::Triangle, c.root + bass[i], at + i * kBeat / 2, 0.24f, 0.3f,
           {0.004f, 0.15f, 0.3f, 0.04f});
  }
  float at = 0;
  for (const auto& [note, eighths] : lead) {
    const float length = eighths * kBeat / 2;
    if (note) Note(s, Wave::Square, note, at, length * 0.95f, 0.06f, {0.01f, 0.3f, 0.6f, 0.05f}, 0.12f);
    at += length;
  }
  s.Echo(kBeat * 0.75f, 0.2f).LowPass(8000).FoldLoop(kLoop);
  return s.ToLoopClip("music_lively", 0.75f);
}

// A bright run up to a held major chord, with a cymbal swell.
engine::AudioClipPtr MakeWinSting() {
  Synth s(2.6f);
  const int run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    Note(s, Wave::Square, run[i], 0.1f * i, 0.16f, 0.08f, {0.003f, 0.1f, 0.4f, 0.04f});
    Note(s, Wave::Triangle, run[i], 0.1f * i, 0.16f, 0.12f, {0.003f, 0.1f, 0.4f, 0.04f});
  }
  for (int tone : {72, 76, 79, 84})
    Note(s, Wave::Triangle, tone, 0.42f, 1.8f, 0.1f, {0.01f, 1.5f, 0.3f, 0.6f}, 0.2f);
  Note(s, Wave::Sine, 48, 0.42f, 1.6f, 0.3f, {0.01f, 0.8f, 0.2f, 0.5f});
  s.Add(Synth::Noise{0.3f, 1.6f, 0.12f, {0.15f, 0.7f, 0, 0.6f}, 0, 0, 5000});
  s.Echo(0.18f, 0.25f);
  return s.ToClip("music_win", 0.8f);
}

// Three notes sliding down, the last one wobbling out.
engine::AudioClipPtr MakeLoseSting() {
  Synth s(2.6f);
  const int notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    const float hz = Midi(notes[i]);
    s.Add(Synth::Tone{Wave::Triangle, hz, hz * 0.97f, 0.45f * i, 0.42f, 0.3f, {0.01f, 0.3f, 0.6f, 0.08f}});
  }
  Synth::Tone last{Wave::Triangle, Midi(64), Midi(62), 1.35f, 1.1f, 0.3f, {0.01f, 1, 0.8f, 0.4f}};
  last.vibratoHz = 6;
  last.vibratoSemitones = 0.5f;
  s.Add(last);
  Note(s, Wave::Sine, 40, 1.35f, 1.1f, 0.3f, {0.01f, 0.6f, 0.2f, 0.4f});
  return s.ToClip("music_lose", 0.75f);
}

}  // namespace

MusicBank::MusicBank()
    : calm_(MakeCalm()), lively_(MakeLively()), winSting_(MakeWinSting()), loseSting_(MakeLoseSting()) {}

const MusicBank& MusicBank::Shared() {
  static const MusicBank bank;
  return bank;
}

}  // namespace game
