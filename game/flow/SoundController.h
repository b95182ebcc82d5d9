#pragma once
// The mute switch: "vol" non-zero mutes the whole game (master volume 0). Child 0 of its object is
// shown while sound is on, child 1 while it is off. Main thread.

#include "platform/runtime/Engine.h"

namespace tw {

class SoundController : public Component {
 public:
  static void Reflect(TypeBuilder<SoundController>& t);

  void Start() override;
  // Sound on: "vol" = 0, master volume 1.
  void OnButton();
  // Sound off: "vol" = 1, master volume 0.
  void OffButton();

 private:
  // Shows or hides child `index`; a missing child is logged.
  void SetChild(int index, bool active);
};

}  // namespace tw
