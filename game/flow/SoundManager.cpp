/*
 * Plays sound effects by number on one shared audio source and stores the sound switches.
 * PlaySound maps an id to a clip name and hands it to a coroutine that sets up the source and
 * starts it, so a newer effect replaces the one before. The button sounds skip both the id table
 * and the status check and are layered over the source as one-shots. Start makes sure that a
 * single carried-over manager remains.
 */
#include "game/flow/SoundManager.h"

#include "game/flow/Constant.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(SoundManager);

void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
  t.Field("levelSuccessSound", &SoundManager::levelSuccessSound)
      .Field("levelFailSound", &SoundManager::levelFailSound)
      .Field("RobotConvert", &SoundManager::RobotConvert)
      .Field("HappyFeelings", &SoundManager::HappyFeelings)
      .Field("WhatAreUDoing", &SoundManager::WhatAreUDoing)
      .Field("great", &SoundManager::great)
      .Field("Blast", &SoundManager::Blast)
      .Field("buttonClickSound", &SoundManager::buttonClickSound)
      .Field("ThrowPole", &SoundManager::ThrowPole)
      .Field("Reeling", &SoundManager::Reeling)
      .Field("btnSoundClip", &SoundManager::btnSoundClip)
      .Field("btnSoundClip2", &SoundManager::btnSoundClip2)
      .Field("menuMusic", &SoundManager::menuMusic)
      .Field("gamePlayMusic", &SoundManager::gamePlayMusic)
      .Field("SoundAudioSource", &SoundManager::SoundAudioSource);
  t.Method("PlaySound", &SoundManager::PlaySound)
      .Method("btnClickSound", &SoundManager::btnClickSound)
      .Method("btnGOSound", &SoundManager::btnGOSound)
      .Method("StopMusic", &SoundManager::StopMusic)
      .Method("StopSound", &SoundManager::StopSound)
      .Method("StartSound", &SoundManager::StartSound);
}

void SoundManager::Start() {
  // A scene holding a sound manager may load more than once; the object carried over from the
  // first load stays the one users find, and a later copy removes itself instead of piling up
  // more objects tagged "Sound".
  for (GameObject* other : engine().FindGameObjectsWithTag("Sound")) {
    // Only an object already carried over counts as the earlier one. If two fresh copies start
    // together, the first finds no marked object and marks itself, then the second finds the first
    // and goes.
    if (other == &gameObject() || !engine().IsMarkedDontDestroyOnLoad(other)) continue;
    // An object that shares the tag but has no SoundManager does not push this one out.
    if (other->GetComponent<SoundManager>()) {
      engine().Destroy(&gameObject());
      // Leaves before the marking below, so the surplus copy is not itself carried over.
      return;
    }
  }
  // Detached first because keeping an object across loads works on root objects; under a parent it
  // would belong to that parent's hierarchy.
  transform().SetParent(nullptr, true);
  engine().DontDestroyOnLoad(&gameObject());
  engine().prefs().Save();
}

// PlaySound and PlayOver may ask for the source on every click, so the flag limits the error to
// one entry per manager. It is not reset, so a source lost again later is not reported.
AudioSource* SoundManager::Source() {
  AudioSource* source = SoundAudioSource.Get();
  if (!source && !missingSourceLogged_) {
    missingSourceLogged_ = true;
    Log::Error("SoundManager on " + gameObject().name() + ": no SoundAudioSource set; effects are not played");
  }
  return source;
}

// A set sound status returns before the table is consulted. Ids outside 0 to 10 return without
// touching the source.
void SoundManager::PlaySound(int pSoundID) {
  if (Constant::GetSoundStatus()) return;
  const std::string* clip = nullptr;
  float volume = 1.0f;
  switch (pSoundID) {
    case 0:
      clip = &buttonClickSound;
      break;
    case 1:
      clip = &levelSuccessSound;
      break;
    case 2:
      clip = &levelFailSound;
      break;
    case 3:
      // Id 3 has no clip: it stops the source and returns without starting the coroutine.
      if (AudioSource* source = Source()) source->Stop();
      return;
    case 4:
      clip = &RobotConvert;
      // The only effect below full volume; it reaches the source through the parameter named
      // `pPitch`.
      volume = 0.5f;
      break;
    case 5:
      clip = &HappyFeelings;
      break;
    case 6:
      clip = &great;
      break;
    case 7:
      clip = &WhatAreUDoing;
      break;
    case 8:
      clip = &Blast;
      break;
    case 9:
      clip = &ThrowPole;
      break;
    case 10:
      clip = &Reeling;
      break;
    default:
      return;
  }
  // Checked before the coroutine starts, so a missing source is logged here and nothing is
  // scheduled.
  if (!Source()) return;
  StartCoroutine(PlaySoundWithDelay(SoundAudioSource, *clip, 0.0f, false, volume), "PlaySoundWithDelay");
}

// Parameters are taken by value because the coroutine outlives the call that started it; a
// reference to the caller's string could dangle after the wait.
Routine SoundManager::PlaySoundWithDelay(Ref<AudioSource> Sound, std::string pSound, float pDelay, bool pLooped,
                                         float pPitch) {
  co_await WaitForSeconds(pDelay);
  // The source may have gone with its scene while the routine waited.
  AudioSource* source = Sound.Get();
  if (!source) co_return;
  source->clip = pSound;
  source->loop = pLooped;
  source->volume = pPitch;
  source->Play();
}

void SoundManager::PlayOver(const std::string& clip) {
  // A one-shot leaves the source's own clip, loop and volume settings as they are, so an effect
  // already playing carries on.
  if (AudioSource* source = Source()) source->PlayOneShot(clip, 1.0f);
}

void SoundManager::btnClickSound() { PlayOver(btnSoundClip); }
void SoundManager::btnGOSound() { PlayOver(btnSoundClip2); }

void SoundManager::StopMusic() {
  engine().prefs().SetInt(PrefsKeys::kMusicStatus, 1);
  engine().prefs().Save();
}

// Only stores the switch; an effect that is already playing is not stopped here.
void SoundManager::StopSound() {
  engine().prefs().SetInt(PrefsKeys::kSoundStatus, 1);
  engine().prefs().Save();
}

void SoundManager::StartSound() {
  engine().prefs().SetInt(PrefsKeys::kSoundStatus, 0);
  engine().prefs().Save();
}

}  // namespace tw
