#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// A volume shape over a note: a linear rise over `attack`, an exponential fall over `decay` towards
// `sustain`, and a linear release over the note's last `release` seconds.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.15f;
  float sustain = 0;
  float release = 0.02f;
  // The level `t` seconds into a note of `length` seconds.
  float At(float t, float length) const;
};

enum class Wave { Sine, Triangle, Square, Saw };

// The vowels a voice glides through; each is a set of formant frequencies of an adult male voice.
enum class Vowel { A, E, I, O, U, Ae, Er };

// Builds sounds by adding notes, noise and voices into a mono buffer, then shaping the whole buffer.
// Everything is plain arithmetic on floats, fast enough to make a game's clips at start-up.
class Synth {
 public:
  static constexpr int kSampleRate = 22050;

  struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 0;  // 0 keeps startHz; else an exponential glide to it
    float start = 0;
    float length = 0.2f;
    float amplitude = 0.5f;
    Envelope envelope;
    float vibratoHz = 0;
    float vibratoSemitones = 0;
  };
  struct Noise {
    float start = 0;
    float length = 0.2f;
    float amplitude = 0.5f;
    Envelope envelope;
    float lowPassHz = 0;     // 0: none; else the cut-off at the start
    float lowPassEndHz = 0;  // 0 keeps lowPassHz; else the cut-off glides to it
    float highPassHz = 0;
  };
  struct Voice {
    float start = 0;
    float length = 0.4f;
    float amplitude = 0.5f;
    float pitchHz = 120;
    float endPitchHz = 0;                 // 0 keeps pitchHz
    std::vector<Vowel> vowels{Vowel::A};  // glided through evenly over the length
    float formantScale = 1;               // above 1 for smaller (female, child) voices, below for bigger ones
    float breath = 0.05f;                 // noise mixed into the glottal source
    float aspiration = 0;                 // seconds of breathy "h" at the onset
    float plosive = 0;                    // strength of a "g"/"k" burst at the onset
    float vibratoHz = 5.5f;
    float vibratoSemitones = 0.3f;
    float roughness = 0;  // a growl: subharmonic and jitter
    Envelope envelope{0.02f, 10.0f, 1.0f, 0.08f};
  };

  explicit Synth(float seconds);

  Synth& Add(const Tone& tone);
  Synth& Add(const Noise& noise);
  Synth& Add(const Voice& voice);
  // Repeats of the whole buffer `delay` seconds apart, each `feedback` times the previous.
  Synth& Echo(float delay, float feedback);
  // Soft clipping with tanh; drive above 1 adds grit.
  Synth& Saturate(float drive);
  Synth& LowPass(float hz);
  Synth& HighPass(float hz);
  // For a loop of `seconds`: what rings on past its end (release tails, echoes) is added to its start,
  // where the next round would hear it, and the buffer ends there.
  Synth& FoldLoop(float seconds);

  const std::vector<float>& Samples() const { return samples_; }
  // Scales the buffer to `peak` of full scale (unless it is silent) and quantizes it to 16 bits. A clip
  // fades in and out over a few milliseconds; a loop is left whole, so that it repeats without a seam.
  AudioClipPtr ToClip(std::string name, float peak = 0.8f) const;
  AudioClipPtr ToLoopClip(std::string name, float peak = 0.8f) const;

 private:
  int Index(float seconds) const;
  AudioClipPtr Quantize(std::string name, float peak, size_t fade) const;
  float NextNoise();  // white noise in -1..1 from a fixed seed, so every build sounds the same
  std::vector<float> samples_;
  uint32_t noiseState_ = 0x9e3779b9u;
};

}  // namespace engine
