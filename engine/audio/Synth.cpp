/*
 * Synthesizes sound effects and voices as arithmetic on one mono float buffer. The Add overloads
 * sum into the buffer, so layers overlap freely, while the effects rewrite all of it in place and
 * therefore act only on what was added before them. Levels may pass 1 along the way, because the
 * conversion to a clip measures the loudest sample and scales by it. The noise state runs on from
 * one call to the next, so the order of noisy layers changes their exact samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(Synth::kSampleRate);

// Smooths the steps of a naive sawtooth or square so that high notes do not alias into noise.
float PolyBlep(float t, float dt) {
  // Here t is the phase in 0..1 and dt the phase step of one sample. The correction climbs from -1
  // to 0 in the sample after the wrap and from 0 to 1 in the one before it. A saw at phase 0 thus
  // gives -1 + 1 = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

float Oscillator(Wave wave, float phase, float dt) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 1 - 4 * std::abs(phase - 0.5f);
    case Wave::Square:
      // The first correction rounds the upward jump at phase 0, the second, half a cycle away, the
      // downward jump at 0.5.
      return (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
             PolyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
    case Wave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, dt);
  }
  return 0;
}

float Glide(float from, float to, float u) {
  // Equal times cover equal musical intervals: from 440 to 880 Hz, u = 0.5 gives about 622 Hz
  // rather than 660. A target of 0 or less holds the start value.
  return to <= 0 ? from : from * std::pow(to / from, u);
}

float OnePoleCoefficient(float hz) {
  // The factor a in y += a * (x - y). The cap of 0.45 of the sample rate, about 9922 Hz, keeps the
  // cut-off below half the rate.
  return 1 - std::exp(-kTwoPi * std::min(hz, kRate * 0.45f) / kRate);
}

// A band-pass filter with 0 dB at its centre, the shape of one formant.
struct BandPass {
  float b0 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Changes the coefficients only and leaves the past samples alone, so a filter can be retuned
  // while it sounds.
  void Tune(float hz, float bandwidth) {
    float w0 = kTwoPi * std::min(hz, kRate * 0.45f) / kRate;
    float alpha = std::sin(w0) * std::sinh(std::log(2.0f) / 2 * (bandwidth / hz) * w0 / std::sin(w0));
    float a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w0) / a0;
    a2 = (1 - alpha) / a0;
  }
  float Process(float x) {
    float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

struct Formants {
  std::array<float, 3> hz;
};

Formants FormantsOf(Vowel v) {
  switch (v) {
    case Vowel::A:
      return {{730, 1090, 2440}};
    case Vowel::E:
      return {{530, 1840, 2480}};
    case Vowel::I:
      return {{270, 2290, 3010}};
    case Vowel::O:
      return {{570, 840, 2410}};
    case Vowel::U:
      return {{300, 870, 2240}};
    case Vowel::Ae:
      return {{660, 1720, 2410}};
    case Vowel::Er:
      return {{490, 1350, 1690}};
  }
  return {{500, 1500, 2500}};
}

}  // namespace

float Envelope::At(float t, float length) const {
  if (t < 0 || t > length) return 0;
  float level;
  if (t < attack) {
    level = t / attack;
  } else {
    // `decay` is the time to fall by 60 dB towards the sustain level.
    float tau = std::max(decay, 1e-4f) / 6.9f;
    // After `decay` seconds 6.9 time constants have passed, and exp(-6.9) is about 0.001, which is
    // 60 dB down.
    level = sustain + (1 - sustain) * std::exp(-(t - attack) / tau);
  }
  float releaseStart = length - release;
  // The release scales whatever level the note has reached: with a length of 0.2 s and a release
  // of 0.02 s, the level at 0.19 s is halved.
  if (release > 0 && t > releaseStart) level *= (length - t) / release;
  return level;
}

Synth::Synth(float seconds) : samples_(static_cast<size_t>(std::max(seconds, 0.0f) * kRate), 0.0f) {}

float Synth::NextNoise() {
  // A xorshift generator: a nonzero state never becomes zero, whereas zero would repeat forever.
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return static_cast<float>(noiseState_) / 2147483648.0f - 1;
}

int Synth::Index(float seconds) const {
  // Times outside the buffer land on its ends, so a sound that runs past the end is cut off there.
  return std::clamp(static_cast<int>(seconds * kRate), 0, static_cast<int>(samples_.size()));
}

Synth& Synth::Add(const Tone& tone) {
  int begin = Index(tone.start), end = Index(tone.start + tone.length);
  float phase = 0;
  for (int i = begin; i < end; ++i) {
    float t = static_cast<float>(i - begin) / kRate;
    float hz = Glide(tone.startHz, tone.endHz, t / tone.length);
    if (tone.vibratoSemitones != 0)
      hz *= std::exp2(tone.vibratoSemitones * std::sin(kTwoPi * tone.vibratoHz * t) / 12);
    float dt = hz / kRate;
    samples_[i] += tone.amplitude * tone.envelope.At(t, tone.length) * Oscillator(tone.wave, phase, dt);
    // The phase is summed step by step instead of computed from hz * t, so glides and vibrato bend
    // the pitch without a jump in the wave.
    phase = std::fmod(phase + dt, 1.0f);
  }
  return *this;
}

Synth& Synth::Add(const Noise& noise) {
  int begin = Index(noise.start), end = Index(noise.start + noise.length);
  float low1 = 0, low2 = 0, highState = 0;
  float highCoefficient = noise.highPassHz > 0 ? OnePoleCoefficient(noise.highPassHz) : 0;
  for (int i = begin; i < end; ++i) {
    float t = static_cast<float>(i - begin) / kRate;
    float x = NextNoise();
    if (noise.lowPassHz > 0) {
      float a = OnePoleCoefficient(Glide(noise.lowPassHz, noise.lowPassEndHz, t / noise.length));
      // Two one-pole stages in a row fall off twice as steeply as one. Their factor is worked out
      // anew for each sample because the cut-off may glide.
      low1 += a * (x - low1);
      low2 += a * (low1 - low2);
      x = low2;
    }
    if (highCoefficient > 0) {
      highState += highCoefficient * (x - highState);
      x -= highState;
    }
    samples_[i] += noise.amplitude * noise.envelope.At(t, noise.length) * x;
  }
  return *this;
}

Synth& Synth::Add(const Voice& voice) {
  // A "g"/"k" burst comes first and the voicing starts right after it.
  float voicedStart = voice.start;
  if (voice.plosive > 0) {
    Add(Noise{voice.start,
              0.025f,
              0.5f * voice.plosive * voice.amplitude,
              {0.001f, 0.02f, 0, 0.005f},
              3500,
              1500,
              300});
    voicedStart += 0.03f;
  }
  // The voicing gives up the 0.03 s spent on the burst, so the voice still ends at start + length:
  // 0.4 s leaves 0.37 s.
  float length = voice.length - (voicedStart - voice.start);
  int begin = Index(voicedStart), end = Index(voicedStart + length);
  std::array<BandPass, 3> formants;
  constexpr std::array<float, 3> kGain{1.0f, 0.55f, 0.28f};
  constexpr std::array<float, 3> kBandwidth{90, 120, 180};
  float phase = 0, subPhase = 0, jitter = 0;
  const int segments = std::max(1, static_cast<int>(voice.vowels.size()) - 1);
  for (int i = begin; i < end; ++i) {
    float t = static_cast<float>(i - begin) / kRate;
    float u = t / length;
    // Tuning is costly, so it happens every 16 samples, under a millisecond. With three vowels and
    // u = 0.75, p is 1.5: halfway from the second vowel to the third.
    if ((i - begin) % 16 == 0) {
      float p = u * static_cast<float>(segments);
      int a = std::min(static_cast<int>(p), static_cast<int>(voice.vowels.size()) - 1);
      int b = std::min(a + 1, static_cast<int>(voice.vowels.size()) - 1);
      float f = p - static_cast<float>(a);
      // Smoothstep flattens the glide near each vowel, so the formants linger there and turn
      // without a corner.
      f = f * f * (3 - 2 * f);
      Formants fa = FormantsOf(voice.vowels[a]), fb = FormantsOf(voice.vowels[b]);
      for (int k = 0; k < 3; ++k)
        formants[k].Tune((fa.hz[k] + (fb.hz[k] - fa.hz[k]) * f) * voice.formantScale,
                         kBandwidth[k] * voice.formantScale);
    }
    float noise = NextNoise();

    // Jitter wanders slowly, as a strained throat does; white jitter would only sound like noise.
    jitter += 0.005f * (noise - jitter);
    float hz = Glide(voice.pitchHz, voice.endPitchHz, u);
    hz *= std::exp2(
        (voice.vibratoSemitones * std::sin(kTwoPi * voice.vibratoHz * t) + voice.roughness * 8 * jitter) /
        12);
    float dt = hz / kRate;
    float glottal = Oscillator(Wave::Saw, phase, dt);
    phase = std::fmod(phase + dt, 1.0f);
    if (voice.roughness > 0) {
      // The sub-phase moves at half speed, which puts this square wave an octave below the voice.
      glottal += voice.roughness * Oscillator(Wave::Square, subPhase, dt / 2);
      // A 31 Hz flutter between full level and 1 - roughness.
      glottal *= 1 - voice.roughness * 0.5f * (1 + std::sin(kTwoPi * 31 * t));
      subPhase = std::fmod(subPhase + dt / 2, 1.0f);
    }
    // With an aspiration of 0.1 s the voicing is silent until 0.05 s and full from 0.15 s; the
    // extra noise below fades out as it comes in.
    float voiced = voice.aspiration > 0 ? std::clamp(t / voice.aspiration - 0.5f, 0.0f, 1.0f) : 1.0f;
    float source = glottal * voiced + noise * (voice.breath + (1 - voiced) * 0.6f);

    float out = 0;
    for (int k = 0; k < 3; ++k) out += kGain[k] * formants[k].Process(source);
    samples_[i] += voice.amplitude * voice.envelope.At(t, length) * out * 2.5f;
  }
  return *this;
}

Synth& Synth::Echo(float delay, float feedback) {
  size_t offset = static_cast<size_t>(delay * kRate);
  if (offset == 0) return *this;
  // Running forwards in place makes each echo feed the next: a feedback of 0.5 gives 0.5, 0.25,
  // 0.125. Echoes stop at the buffer's end, so the buffer needs room for them.
  for (size_t i = offset; i < samples_.size(); ++i) samples_[i] += feedback * samples_[i - offset];
  return *this;
}

Synth& Synth::Saturate(float drive) {
  for (float& s : samples_) s = std::tanh(drive * s);
  return *this;
}

Synth& Synth::LowPass(float hz) {
  float a = OnePoleCoefficient(hz), y = 0;
  for (float& s : samples_) s = y += a * (s - y);
  return *this;
}

Synth& Synth::HighPass(float hz) {
  float a = OnePoleCoefficient(hz), y = 0;
  for (float& s : samples_) {
    // Tracks the low part of the signal, and taking it away leaves the highs.
    y += a * (s - y);
    s -= y;
  }
  return *this;
}

Synth& Synth::FoldLoop(float seconds) {
  const size_t length = std::min(samples_.size(), static_cast<size_t>(std::max(seconds, 0.0f) * kRate));
  if (length == 0) return *this;
  // The modulo wraps tails longer than the loop itself: with a loop of 100 samples, sample 250 is
  // added to sample 50. Echoes must be added before this, while the buffer still has its tail.
  for (size_t i = length; i < samples_.size(); ++i) samples_[(i - length) % length] += samples_[i];
  samples_.resize(length);
  return *this;
}

AudioClipPtr Synth::ToClip(std::string name, float peak) const {
  // A few milliseconds of fade at both ends keep the start and the cut-off from clicking.
  return Quantize(std::move(name), peak,
                  std::min<size_t>(samples_.size() / 2, static_cast<size_t>(0.003f * kRate)));
}

AudioClipPtr Synth::ToLoopClip(std::string name, float peak) const {
  // With a fade of 0 neither fade branch in Quantize is entered, so nothing is divided by it.
  return Quantize(std::move(name), peak, 0);
}

AudioClipPtr Synth::Quantize(std::string name, float peak, size_t fade) const {
  float max = 0;
  for (float s : samples_) max = std::max(max, std::abs(s));
  // A silent buffer has no peak to divide by and stays silent.
  float scale = max > 0 ? peak / max : 0;
  std::vector<int16_t> pcm(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i) {
    float gain = scale;
    if (i < fade) gain *= static_cast<float>(i) / static_cast<float>(fade);
    // Mirrors the fade-in and brings the very last sample to exactly 0.
    if (samples_.size() - i <= fade)
      gain *= static_cast<float>(samples_.size() - i - 1) / static_cast<float>(fade);
    // The clamp keeps a peak above 1 from overflowing 16 bits.
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples_[i] * gain, -1.0f, 1.0f) * 32767.0f));
  }
  return std::make_shared<AudioClip>(std::move(name), kSampleRate, 1, std::move(pcm));
}

}  // namespace engine
