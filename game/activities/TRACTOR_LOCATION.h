#pragma once
// A parking spot that takes over the player's vehicle once: on entry by "Player" it stops the
// drive button, switches the spot camera on and the minimap off, places the vehicle in use at
// `Location` with its horizontal motion frozen for 1 s, and disables its own box collider.

#include "platform/runtime/Engine.h"

namespace tw {

class TRACTOR_LOCATION : public Component {
 public:
  Ref<GameObject> cam;       // camera switched on when the spot is reached
  Ref<GameObject> Map;       // minimap, switched off when the spot is reached
  Ref<GameObject> _Limos;    // parent of the drivable vehicles; the one in use is child "Auto"
  Ref<GameObject> Location;  // pose given to the vehicle
  bool isCheck = false;      // set once the spot has been reached

  static void Reflect(TypeBuilder<TRACTOR_LOCATION>& t);
  void OnTriggerEnter(Collider& other) override;
  // Clears the placed vehicle's constraints (1 s after placing).
  void Release();

 private:
  Ref<GameObject> placed_;  // the vehicle held in place until Release
};

}  // namespace tw
