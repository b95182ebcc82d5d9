#pragma once
// Sums playing voices into interleaved stereo floats. Voices belong to a source id (an
// AudioSource's instance id); a source's volume applies to all its voices, the master volume to
// everything, and the sum is clipped to -1..1. Thread-safe: the audio thread mixes while the main
// thread starts and stops voices.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tw {

class AudioMixer {
 public:
  // Starts a voice; `loop` wraps at the clip's end, otherwise the voice ends there.
  // `main` marks the source's Play() voice (replaced by the next Play), as opposed to one-shots.
  void Start(int64_t source, std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool main);
  // Ends every voice of the source (or only its main one).
  void Stop(int64_t source, bool mainOnly = false);
  void SetSourceVolume(int64_t source, float volume);
  void SetSourceLoop(int64_t source, bool loop);
  bool IsPlaying(int64_t source) const;
  size_t voiceCount() const;

  void SetMasterVolume(float volume);
  float masterVolume() const;
  void SetPaused(bool paused);

  // Writes `frames` stereo frames (2 floats each) into `out`, advancing every voice.
  void Mix(float* out, size_t frames);
  // Advances every voice by `frames` as Mix would (clips end, loops wrap) without summing any
  // sample: for an output that nobody hears.
  void Advance(size_t frames);

 private:
  struct Voice {
    int64_t source;
    std::shared_ptr<const AudioClip> clip;
    size_t position = 0;
    float gain = 1.0f;  // one-shot scale
    bool loop = false;
    bool main = false;
  };
  struct SourceState {
    int64_t source;
    float volume;
  };
  float SourceVolume(int64_t source) const;

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<SourceState> sources_;
  float master_ = 1.0f;
  bool paused_ = false;
};

}  // namespace tw
