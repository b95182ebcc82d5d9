#pragma once
// Plays clips from the ClipLibrary: Play() the main clip (replacing what it played), PlayOneShot()
// over it, Stop(). Volume and loop changes apply to sound already playing. Disabling stops it.

#include <string>

#include "platform/runtime/Component.h"

namespace tw {

class AudioSource : public Component {
 public:
  std::string clip;  // ClipLibrary name
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  void Play();
  // Plays `clipName` once over whatever the source plays, at volume * volumeScale.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
  void PlayOneShotClip(std::string clipName) { PlayOneShot(clipName, 1.0f); }
  void Stop();
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("PlayOneShot", &AudioSource::PlayOneShotClip)
        .Method("isPlaying", &AudioSource::isPlaying);
  }

 private:
  float appliedVolume_ = -1.0f;
  bool appliedLoop_ = false;
  bool awoke_ = false;
};

}  // namespace tw
