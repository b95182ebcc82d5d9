#pragma once
// The engine's sound: the mixer plus an output. Without a device (tests, screenshots, no sound
// card) a null output advances the voices by as many frames as real time passed each frame, without
// mixing them, so clips still end and isPlaying still changes. OpenDevice() switches to SDL audio. Main thread API.

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Engine.h"

namespace tw {

class AudioSystem final : public EngineService, public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  AudioMixer& mixer() { return mixer_; }
  // Opens the default SDL audio device; false (logged) keeps the null output.
  bool OpenDevice();
  bool hasDevice() const { return device_ != 0; }

  void EndFrame() override;

  static AudioSystem& Of(Engine& engine) { return engine.GetService<AudioSystem>(); }

 private:
  Engine& engine_;
  AudioMixer mixer_;
  uint32_t device_ = 0;
  double owed_ = 0.0;  // frames the null output still has to advance
};

}  // namespace tw
