/*
 * Plays one clip in one of two ways, told apart by source_: a nonzero id is an OpenAL source that
 * keeps its own position, and 0 means that Advance moves time_ on. Loading a clip settles the way;
 * Play then sets parameters and position before it starts the source. The voice's own pause lives
 * in state_ and the listener's in listenerPaused_, and resuming from one leaves the source waiting
 * while the other holds.
 */
#include "engine/audio/AudioVoice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioVoice::AudioVoice(AudioSystem& system, AudioClipPtr clip, bool loop, float volumeScale)
    : system_(system), clip_(std::move(clip)), loop_(loop), volumeScale_(volumeScale) {
  Load();
}

AudioVoice::~AudioVoice() {
  ReleaseSource();
}

void AudioVoice::Reuse(AudioClipPtr clip, bool loop, float volumeScale) {
  // OpenAL refuses a new buffer on a source that is playing or paused, so the stop has to come
  // before Load.
  Stop();
  clip_ = std::move(clip);
  loop_ = loop;
  volumeScale_ = volumeScale;
  Load();
}

void AudioVoice::Load() {
  const unsigned buffer = system_.BufferFor(clip_);
  if (buffer == 0) {
    ReleaseSource();
    return;
  }
  system_.MakeCurrent();
  if (source_ == 0) {
    // Clears any older error, so that the check below sees only what alGenSources did.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    // Out of OpenAL sources: this voice keeps time by bookkeeping and stays silent.
    if (alGetError() != AL_NO_ERROR) return;
    source_ = source;
  }
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioVoice::ReleaseSource() {
  if (source_ == 0) return;
  system_.MakeCurrent();
  alSourceStop(source_);
  alDeleteSources(1, &source_);
  source_ = 0;
}

void AudioVoice::Play(float fromSeconds, const VoiceParams& params) {
  state_ = State::Playing;
  Apply(params);
  SetTime(fromSeconds);
  listenerPaused_ = system_.ListenerPaused();
  if (source_ != 0 && !listenerPaused_) alSourcePlay(source_);
}

void AudioVoice::Stop() {
  state_ = State::Stopped;
  time_ = 0;
  if (source_ != 0) {
    system_.MakeCurrent();
    alSourceStop(source_);
  }
}

void AudioVoice::SetPaused(bool paused) {
  system_.MakeCurrent();
  // A source that ran out leaves state_ at Playing; asking Playing() as well keeps a finished
  // sound from being paused and then replayed on resume.
  if (paused && state_ == State::Playing && Playing()) {
    state_ = State::Paused;
    if (source_ != 0) alSourcePause(source_);
  } else if (!paused && state_ == State::Paused) {
    state_ = State::Playing;
    if (source_ != 0 && !listenerPaused_) alSourcePlay(source_);
  }
}

void AudioVoice::SetListenerPaused(bool paused) {
  if (paused == listenerPaused_) return;
  listenerPaused_ = paused;
  // The flag is already stored for a voice that is itself paused, so a later SetPaused(false)
  // knows whether it may start the source.
  if (source_ == 0 || state_ != State::Playing) return;
  ALint st;
  alGetSourcei(source_, AL_SOURCE_STATE, &st);
  if (paused && st == AL_PLAYING) alSourcePause(source_);
  // A voice started during the pause is still in its initial state and starts now.
  if (!paused && (st == AL_PAUSED || st == AL_INITIAL)) alSourcePlay(source_);
}

void AudioVoice::Apply(const VoiceParams& params) {
  // Kept before the return because Advance scales time by it when there is no source.
  pitch_ = params.pitch;
  if (source_ == 0) return;
  system_.MakeCurrent();
  alSourcef(source_, AL_GAIN, params.gain);
  alSourcef(source_, AL_PITCH, params.pitch);
  // OpenAL looks down -Z; our world looks down +Z.
  bool spatial = params.spatial && clip_->Channels() == 1;
  alSourcei(source_, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  if (spatial) {
    alSource3f(source_, AL_POSITION, params.position.x, params.position.y, -params.position.z);
    alSourcef(source_, AL_REFERENCE_DISTANCE, params.minDistance);
    alSourcef(source_, AL_MAX_DISTANCE, params.maxDistance);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 1);
    alSourcei(
        source_, AL_DISTANCE_MODEL,
        params.rolloff == AudioRolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
  } else {
    // A relative source at the origin sits on the listener, so neither direction nor distance
    // changes it.
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
  }
}

void AudioVoice::Advance(double seconds) {
  if (source_ != 0 || state_ != State::Playing || listenerPaused_) return;
  time_ += seconds * static_cast<double>(pitch_);
  double length = clip_->Length();
  if (time_ < length) return;
  // With a 2 s loop, 1.9 s plus a 0.3 s step wraps to 0.2 s; fmod also covers steps longer than
  // the clip. An empty clip stops instead.
  if (loop_ && length > 0) {
    time_ = std::fmod(time_, length);
  } else {
    state_ = State::Stopped;
    time_ = 0;
  }
}

bool AudioVoice::Playing() const {
  if (state_ != State::Playing) return false;
  if (source_ == 0) return true;
  system_.MakeCurrent();
  ALint st;
  alGetSourcei(source_, AL_SOURCE_STATE, &st);
  // AL_INITIAL and AL_PAUSED count as playing, so a voice held by the listener's pause is still
  // reported.
  return st != AL_STOPPED;
}

float AudioVoice::Time() const {
  if (state_ == State::Stopped) return 0;
  if (source_ == 0) return static_cast<float>(time_);
  if (!Playing() && state_ != State::Paused) return 0;
  ALfloat seconds = 0;
  alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioVoice::SetTime(float seconds) {
  float length = clip_->Length();
  // Stays 0.1 ms short of the end, as OpenAL rejects an offset beyond the buffer: seeking to 5 s
  // in a 2 s clip gives 1.9999 s.
  time_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(std::max(0.0f, length - 1e-4f)));
  if (source_ != 0) {
    system_.MakeCurrent();
    alSourcef(source_, AL_SEC_OFFSET, static_cast<float>(time_));
  }
}

void AudioVoice::SetLoop(bool loop) {
  loop_ = loop;
  system_.MakeCurrent();
  if (source_ != 0) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

}  // namespace engine
