/*
 * Owns the OpenAL device and context, the listener's settings and a cache of clip buffers, and
 * steps the registered sources. The constructor settles the output; with None there is no context,
 * and the code that needs one checks for it. Sources and listeners are held by handles that can go
 * dead, so they are tested or pruned before use. EndFrame sends the listener to OpenAL, has the
 * sources sync and advance, mixes the frame's samples when frame-clocked and frees the buffers of
 * clips that are gone, so it belongs after the frame's movement.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibraryLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr Log kLog("AudioSystem");

ALCdevice* Device(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p) {
  return static_cast<ALCcontext*>(p);
}

}  // namespace

const char* ToString(AudioOutput output) {
  switch (output) {
    case AudioOutput::Device:
      return "device";
    case AudioOutput::FrameClocked:
      return "frame-clocked";
    case AudioOutput::None:
      return "none";
  }
  return "?";
}

// Tries the default device, then the one named "No Output", then frame-clocked mixing, and stops
// at the first that opens. If none does, context_ stays null.
AudioSystem::AudioSystem(AudioOutput wanted) {
  SoundLibraryLog::Capture();
  if (wanted == AudioOutput::Device) {
    const bool opened = OpenDevice(nullptr) || OpenDevice("No Output");
    const std::string reason = SoundLibraryLog::TakeLastError();
    if (opened) return;
    kLog.Warning("no sound device could be opened%s; audio is mixed silently",
                 reason.empty() ? "" : (" (ALSA: " + reason + ")").c_str());
  }
  if (wanted != AudioOutput::None && OpenFrameClocked()) return;
  if (wanted != AudioOutput::None)
    kLog.Warning("OpenAL could not be started; audio runs by bookkeeping alone");
}

AudioSystem::~AudioSystem() {
  Close();
}

// An engine without an audio module gets one with output None, so callers need no null check and
// never open a device by accident.
AudioSystem& AudioSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* system = engine.GetModule<AudioSystem>()) return *system;
  return engine.AddModule<AudioSystem>(AudioOutput::None);
}

bool AudioSystem::OpenDevice(const char* name) {
  ALCdevice* device = alcOpenDevice(name);
  if (!device) return false;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  // Members are set only after everything has succeeded, so a failed attempt leaves nothing behind
  // for the next one or for Close.
  device_ = device;
  context_ = context;
  output_ = AudioOutput::Device;
  const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
  deviceName_ = deviceName ? deviceName : "";
  // Plain OpenAL has one distance model for the whole context; the extension allows one per
  // source, which sources with different roll-offs need.
  if (alIsExtensionPresent("AL_EXT_source_distance_model")) alEnable(AL_SOURCE_DISTANCE_MODEL);
  ApplyListener();
  return true;
}

// A loopback device plays nothing itself: it mixes only when asked for samples, which lets
// EndFrame tie the sound to the frame's time. It is an extension, so its functions are looked up
// at run time.
bool AudioSystem::OpenFrameClocked() {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!openLoopback) return false;
  ALCdevice* device = openLoopback(nullptr);
  if (!device) return false;
  // Pairs of key and value, ended by 0. EndFrame sizes its buffer at two samples a frame, so it
  // depends on the stereo format chosen here.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               kMixRate,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  device_ = device;
  context_ = context;
  loopback_ = true;
  output_ = AudioOutput::FrameClocked;
  deviceName_ = "frame-clocked mix";
  if (alIsExtensionPresent("AL_EXT_source_distance_model")) alEnable(AL_SOURCE_DISTANCE_MODEL);
  ApplyListener();
  return true;
}

// The order matters: buffers go while their context is current, the context is released before it
// is destroyed, and the device closes last. Clearing the pointers makes a second call do nothing.
void AudioSystem::Close() {
  if (!context_) return;
  MakeCurrent();
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context(context_));
  alcCloseDevice(Device(device_));
  context_ = device_ = nullptr;
}

// OpenAL calls act on whichever context is current, and another AudioSystem may have changed it.
void AudioSystem::MakeCurrent() const {
  if (context_ && alcGetCurrentContext() != Context(context_)) alcMakeContextCurrent(Context(context_));
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyListener();
}

void AudioSystem::SetMuted(bool muted) {
  muted_ = muted;
  ApplyListener();
}

void AudioSystem::SetListenerPaused(bool paused) {
  if (paused == listenerPaused_) return;
  listenerPaused_ = paused;
  MakeCurrent();
  for (auto& h : sources_)
    if (AudioSource* s = h.Get()) s->SetListenerPaused(paused);
}

// Searches from the newest listener back, skipping any that no longer exist.
Vec3 AudioSystem::ListenerPosition() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if (AudioListener* l = it->Get()) return l->GetTransform().Position();
  return Vec3::Zero();
}

void AudioSystem::ApplyListener() {
  if (!context_) return;
  MakeCurrent();
  alListenerf(AL_GAIN, OutputGain());
  Vec3 position = Vec3::Zero(), forward = Vec3::Forward(), up = Vec3::Up();
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if (AudioListener* l = it->Get()) {
      const Transform& t = l->GetTransform();
      position = t.Position();
      forward = t.Forward();
      up = t.Up();
      break;
    }
  }
  // OpenAL looks down -Z; our world looks down +Z.
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  // Forward, then up, with z negated as for the position: facing (0, 0, 1) becomes (0, 0, -1).
  // Whatever is placed in this space has to flip z too, or front and back would be swapped.
  const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::Register(AudioSource& source) {
  sources_.emplace_back(&source);
}

// Removing it first prevents a duplicate and moves a listener enabled again to the end, where the
// search begins.
void AudioSystem::RegisterListener(AudioListener& listener) {
  UnregisterListener(listener);
  listeners_.emplace_back(&listener);
}

void AudioSystem::UnregisterListener(AudioListener& listener) {
  std::erase_if(listeners_, [&](const Handle<AudioListener>& h) { return !h || h.Get() == &listener; });
}

// Returns the clip's OpenAL buffer, uploading it on first use. The result is 0 without a context,
// for a null or empty clip, or when OpenAL reports an error; failures are not cached, so a later
// call tries again.
unsigned AudioSystem::BufferFor(const AudioClipPtr& clip) {
  if (!context_ || !clip || clip->Frames() == 0) return 0;
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.id;
    // A new clip at the address of one that is gone.
    MakeCurrent();
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  MakeCurrent();
  // Clears any earlier error, so that the check below sees only this call's.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto& samples = clip->Samples();
  alBufferData(id, clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  // The entry holds the clip weakly, so the cache does not keep it alive and PruneBuffers can tell
  // when it is gone.
  buffers_[clip.get()] = {clip, id};
  return id;
}

// Needs this system's context to be current, which EndFrame sees to.
void AudioSystem::PruneBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioSystem::EndFrame() {
  MakeCurrent();
  // Has to precede the loop below, which uses each source without a null check.
  std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
  ApplyListener();
  // Unscaled time keeps sound at its normal pace when game time is slowed or stopped.
  double seconds = Engine::Current().GetClock().unscaledDeltaTime;
  for (auto& h : sources_) {
    AudioSource* s = h.Get();
    s->Sync();
    s->Advance(seconds);
  }
  if (loopback_) {
    // The fraction is carried over, so rounding does not make the sound drift from the clock:
    // 800.6 frames due renders 800 and keeps 0.6, and another 800.6 then makes 801.2, which
    // renders 801.
    pendingFrames_ += seconds * kMixRate;
    auto frames = static_cast<ALCsizei>(pendingFrames_);
    pendingFrames_ -= frames;
    lastMix_.assign(static_cast<size_t>(frames) * 2, 0);
    static auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (frames > 0) render(Device(device_), lastMix_.data(), frames);
  }
  if (context_) PruneBuffers();
}

}  // namespace engine
