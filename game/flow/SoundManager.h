#pragma once
// The one sound-effect player, on the object tagged "Sound": PlaySound(id) plays the effect of the
// id table on the shared source unless the "Sound" flag is 1; the button clips play over it. The
// object survives scene loads. Main thread only.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class AudioSource;

class SoundManager : public Component {
 public:
  // Clip names (ClipLibrary) per effect, set in the scene.
  std::string levelSuccessSound = "success";
  std::string levelFailSound = "fail";
  std::string RobotConvert = "coin";
  std::string HappyFeelings = "happy";
  std::string WhatAreUDoing = "fail";
  std::string great = "success";
  std::string Blast = "blast";
  std::string buttonClickSound = "click";
  std::string ThrowPole = "rod_throw";
  std::string Reeling = "reel";
  std::string btnSoundClip = "click";
  std::string btnSoundClip2 = "coin";
  std::string menuMusic = "menu_music";          // carried for the scene; no operation plays it
  std::string gamePlayMusic = "gameplay_music";  // carried for the scene; no operation plays it
  Ref<AudioSource> SoundAudioSource;             // the source every effect plays on

  static void Reflect(TypeBuilder<SoundManager>& t);

  void Start() override;

  // Plays effect `pSoundID` (0 click, 1 success, 2 fail, 3 stop, 4..10 see the table; others nothing).
  void PlaySound(int pSoundID);
  // Play `btnSoundClip` / `btnSoundClip2` once over whatever plays; not silenced by "Sound".
  void btnClickSound();
  void btnGOSound();
  // Store the music / sound switches ("MusicStatus", "SoundStatus") and save the store.
  void StopMusic();
  void StopSound();
  void StartSound();

  // Waits `pDelay` s of game time, then plays `pSound` on `Sound` with `pPitch` as its volume.
  Routine PlaySoundWithDelay(Ref<AudioSource> Sound, std::string pSound, float pDelay, bool pLooped, float pPitch);

 private:
  // The shared source, or nullptr with an error logged once.
  AudioSource* Source();
  void PlayOver(const std::string& clip);

  bool missingSourceLogged_ = false;
};

}  // namespace tw
