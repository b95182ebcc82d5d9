#pragma once
// Area music: the object of `music` is on while an object tagged "PlayerC" is inside this trigger.

#include "platform/runtime/Engine.h"

namespace tw {

class AudioSource;

class MusicOn : public Component {
 public:
  Ref<AudioSource> music;  // its object is switched on and off

  static void Reflect(TypeBuilder<MusicOn>& t);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void SetMusic(Collider& other, bool on);
};

}  // namespace tw
