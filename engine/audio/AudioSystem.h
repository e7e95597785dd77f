#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class AudioSource;
class AudioListener;

// Where the mixed sound goes.
enum class AudioOutput {
  // The sound card through OpenAL Soft; without one, its "No Output" device, else FrameClocked.
  Device,
  // OpenAL Soft mixes into memory, clocked by frame time rather than the wall clock, so that headless
  // runs and tests hear exactly what a frame produced (LastMix) and sources advance with the frames.
  FrameClocked,
  // No OpenAL at all: sources keep their play state and time by bookkeeping alone.
  None,
};

const char* ToString(AudioOutput output);

// The audio module: opens OpenAL Soft, keeps the listener's volume and pause, moves the OpenAL listener
// and sources with their objects every frame, and advances sources that have no OpenAL voice.
class AudioSystem : public EngineModule {
 public:
  static constexpr int kMixRate = 44100;

  explicit AudioSystem(AudioOutput wanted = AudioOutput::Device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The current engine's audio module; an engine without one gets a bookkeeping (None) module, so that
  // sources work the same in every test and tool.
  static AudioSystem& Get();

  AudioOutput Output() const { return output_; }
  const std::string& DeviceName() const { return deviceName_; }
  bool HasOpenAL() const { return context_ != nullptr; }

  // The listener: a global volume (0..1) and pause; a paused listener stops every sound where it is and
  // resumes it from there. Sources played while paused start when the pause ends.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listenerVolume_; }
  void SetListenerPaused(bool paused);
  bool ListenerPaused() const { return listenerPaused_; }
  // --mute: silence on top of the listener volume, which keeps its own value.
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  // What the listener's volume really lets through (0 when muted).
  float OutputGain() const { return muted_ ? 0.0f : listenerVolume_; }

  // The listener's world position: the active AudioListener's object, or the origin without one.
  Vec3 ListenerPosition() const;

  // FrameClocked only: the interleaved stereo 16-bit samples mixed by the last frame.
  const std::vector<int16_t>& LastMix() const { return lastMix_; }

  void EndFrame() override;

  // For AudioSource and AudioListener.
  void Register(AudioSource& source);
  void RegisterListener(AudioListener& listener);
  void UnregisterListener(AudioListener& listener);
  // The OpenAL buffer holding `clip` (made on first use); 0 without OpenAL or when it cannot be made.
  unsigned BufferFor(const AudioClipPtr& clip);
  void MakeCurrent() const;

 private:
  bool OpenDevice(const char* name);
  bool OpenFrameClocked();
  void Close();
  void ApplyListener();
  void PruneBuffers();

  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned id;
  };

  AudioOutput output_ = AudioOutput::None;
  std::string deviceName_;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  bool loopback_ = false;
  double pendingFrames_ = 0;
  std::vector<int16_t> lastMix_;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  bool muted_ = false;
  std::vector<Handle<AudioSource>> sources_;
  std::vector<Handle<AudioListener>> listeners_;  // the last enabled one hears
  std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace engine
