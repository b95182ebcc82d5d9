#pragma once
// The walking player of the car package: looks forward (a ray from eye height up to
// `rayDistance`) for a vehicle, and sends it "Act" with this player object when the get-in button
// method runs, or at once while `getIn` is set. The on-screen get-in button, when given, shows
// while a vehicle is in sight.

#include "platform/runtime/Component.h"

namespace tw {

class RCC_FPSPlayer : public Component {
 public:
  float rayDistance = 3.0f;     // m
  float eyeHeight = 1.6f;       // m above the object's origin
  bool getIn = false;           // enter the vehicle in sight as soon as there is one
  Ref<GameObject> getInButton;  // shown while a vehicle is in sight

  static void Reflect(TypeBuilder<RCC_FPSPlayer>& t);
  // The get-in button: enters the vehicle in sight, if any. Returns whether it did.
  bool GetIn();
  // The vehicle object in sight this frame, or none.
  GameObject* vehicleInSight() const { return inSight_.Get(); }
  void Update() override;
  void OnDisable() override;

 private:
  void Look();
  Ref<GameObject> inSight_;
};

}  // namespace tw
