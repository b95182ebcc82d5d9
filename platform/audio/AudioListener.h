#pragma once
// The ears of the scene; its static volume is the engine's master volume (0..1), and pause holds
// every sound.

#include "platform/runtime/Component.h"

namespace tw {

class AudioListener : public Component {
 public:
  // Master volume of the current engine.
  static float volume();
  static void SetVolume(float volume);
  static void SetPause(bool paused);

  static void Reflect(TypeBuilder<AudioListener>&) {}
};

}  // namespace tw
