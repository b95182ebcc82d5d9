#pragma once
// A collectable that pays `cashToPick` coins once, to the player's vehicle ("PlayerC"), plays its
// clip through the HUD and disappears. Main thread only.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class CashToPick : public Component {
 public:
  int cashToPick = 0;         // coins paid
  std::string pickSoundClip;  // ClipLibrary name played on pickup
  bool pickedUpFlag = false;  // set on the first pickup; later contacts pay nothing

  static void Reflect(TypeBuilder<CashToPick>& t);
  void OnTriggerEnter(Collider& other) override;

 private:
  // Plays the clip on the HUD's action-sound source; a missing HUD is logged and skipped.
  void PlayThroughHud();
};

}  // namespace tw
