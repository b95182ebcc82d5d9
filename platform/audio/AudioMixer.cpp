/*
 * Holds the playing voices, a separate list of source volumes, the master volume and the pause
 * flag, all guarded by one mutex. Time passes through Mix or Advance: either moves the voices
 * through their clips, then drops non-looping ones that reached the end, which is how a sound left
 * alone makes IsPlaying turn false. A source's volume is looked up at mix time, so a change
 * reaches voices already started, and its entry outlives them.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

namespace tw {

void AudioMixer::Start(int64_t source, std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool main) {
  // Mix depends on this: a looping voice without samples would wrap to 0 and read from an empty
  // vector.
  if (!clip || clip->samples.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (main) {
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source && v.main; }),
        voices_.end());
  }
  voices_.push_back(Voice{source, std::move(clip), 0, main ? 1.0f : std::max(0.0f, volume), loop, main});
  if (main) {
    auto it = std::find_if(sources_.begin(), sources_.end(), [&](const SourceState& s) { return s.source == source; });
    if (it == sources_.end()) sources_.push_back({source, std::max(0.0f, volume)});
    else it->volume = std::max(0.0f, volume);
  }
}

void AudioMixer::Stop(int64_t source, bool mainOnly) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.source == source && (!mainOnly || v.main); }),
                voices_.end());
}

void AudioMixer::SetSourceVolume(int64_t source, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(sources_.begin(), sources_.end(), [&](const SourceState& s) { return s.source == source; });
  if (it == sources_.end()) sources_.push_back({source, std::max(0.0f, volume)});
  else it->volume = std::max(0.0f, volume);
}

void AudioMixer::SetSourceLoop(int64_t source, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) {
    if (v.source == source && v.main) v.loop = loop;
  }
}

bool AudioMixer::IsPlaying(int64_t source) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
}

size_t AudioMixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::masterVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return master_;
}

void AudioMixer::SetPaused(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = paused;
}

// Takes no lock because Mix calls it with mutex_ held, and locking a std::mutex twice on one
// thread is undefined. A source without an entry counts as full volume.
float AudioMixer::SourceVolume(int64_t source) const {
  for (const SourceState& s : sources_) {
    if (s.source == source) return s.volume;
  }
  return 1.0f;
}

void AudioMixer::Mix(float* out, size_t frames) {
  // Cleared before the pause check, so a paused mixer outputs silence while voices keep their
  // positions.
  std::fill(out, out + frames * 2, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  if (paused_) return;
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples;
    float gain = v.gain * SourceVolume(v.source) * master_;
    for (size_t i = 0; i < frames; ++i) {
      // Checked before each read, so a loop wraps inside a buffer: with 3 samples, position 2 and
      // 5 frames, it reads 2, 0, 1, 2, 0.
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      float x = s[v.position++] * gain;
      out[i * 2] += x;
      out[i * 2 + 1] += x;
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); }),
                voices_.end());
  for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (paused_) return;
  for (Voice& v : voices_) {
    const size_t size = v.clip->samples.size();
    if (size == 0) {
      v.position = 0;
      continue;
    }
    // Can wrap several times at once: size 100, position 90 and 250 frames give 340 % 100 = 40.
    if (v.loop) {
      v.position = (v.position + frames) % size;
    } else {
      v.position = std::min(size, v.position + frames);
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); }),
                voices_.end());
}

}  // namespace tw
