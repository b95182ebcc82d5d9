#pragma once
// Plays the audio source on its own object when a button calls ClickSound().

#include "platform/runtime/Engine.h"

namespace tw {

class Buttonclicksound : public Component {
 public:
  static void Reflect(TypeBuilder<Buttonclicksound>& t);
  void ClickSound();
};

}  // namespace tw
