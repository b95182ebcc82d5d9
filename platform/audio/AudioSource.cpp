/*
 * Connects audio components to the engine's mixer: a source resolves its clip name, then starts,
 * stops or queries voices under its instance id. It remembers the volume and loop flag last sent,
 * and LateUpdate sends only what differs, so plain field writes reach sound already playing. The
 * listener's statics act on the current engine's mixer.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(AudioSource);
TW_REGISTER_COMPONENT(AudioListener);

namespace {
std::shared_ptr<const AudioClip> Lookup(const std::string& name, const Component& owner) {
  auto c = ClipLibrary::Find(name);
  // An empty name means no clip is set and fails quietly; only an unknown name is logged.
  if (!c && !name.empty())
    Log::Warning("AudioSource on '" + owner.gameObject().Path() + "': no clip named \"" + name + "\"");
  return c;
}
}  // namespace

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  auto c = Lookup(clip, *this);
  if (!c) return;
  AudioMixer& mixer = AudioSystem::Of(engine()).mixer();
  // Mute starts the voice at volume 0 instead of skipping it, so unmuting brings the sound in
  // mid-clip.
  mixer.Start(GetInstanceID(), c, mute ? 0.0f : volume, loop, true);
  appliedVolume_ = mute ? 0.0f : volume;
  appliedLoop_ = loop;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  auto c = Lookup(clipName, *this);
  if (!c) return;
  AudioMixer& mixer = AudioSystem::Of(engine()).mixer();
  // A one-shot's own gain is its scale; the source's volume applies on top, as for the main clip.
  if (appliedVolume_ < 0.0f) {
    // A negative value means no volume was sent yet; the mixer would otherwise play this one-shot
    // at full source volume until LateUpdate.
    appliedVolume_ = mute ? 0.0f : volume;
    mixer.SetSourceVolume(GetInstanceID(), appliedVolume_);
  }
  mixer.Start(GetInstanceID(), c, volumeScale, false, false);
}

void AudioSource::Stop() { AudioSystem::Of(engine()).mixer().Stop(GetInstanceID()); }

bool AudioSource::isPlaying() const { return AudioSystem::Of(engine()).mixer().IsPlaying(GetInstanceID()); }

void AudioSource::OnEnable() {
  // playOnAwake starts the clip the first time the source is enabled, as the object wakes.
  if (!awoke_) {
    // Set even when nothing plays, so turning playOnAwake on later does not start the clip at the
    // next enable.
    awoke_ = true;
    if (playOnAwake && !clip.empty()) Play();
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
  float v = mute ? 0.0f : volume;
  AudioMixer& mixer = AudioSystem::Of(engine()).mixer();
  if (v != appliedVolume_) {
    mixer.SetSourceVolume(GetInstanceID(), v);
    appliedVolume_ = v;
  }
  if (loop != appliedLoop_) {
    mixer.SetSourceLoop(GetInstanceID(), loop);
    appliedLoop_ = loop;
  }
}

float AudioListener::volume() {
  return Engine::HasCurrent() ? AudioSystem::Of(Engine::Current()).mixer().masterVolume() : 1.0f;
}

void AudioListener::SetVolume(float v) {
  if (Engine::HasCurrent()) AudioSystem::Of(Engine::Current()).mixer().SetMasterVolume(v);
}

void AudioListener::SetPause(bool paused) {
  if (Engine::HasCurrent()) AudioSystem::Of(Engine::Current()).mixer().SetPaused(paused);
}

}  // namespace tw
