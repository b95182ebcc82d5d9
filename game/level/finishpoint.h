#pragma once
// The parking finish: while the player's vehicle ("PlayerC") stays inside, it is held
// (kinematic) and the HUD's parking bar fills by 0.2 per second; a full bar removes the finish
// and reports the win once. Any collider leaving empties the bar.

#include "platform/runtime/Engine.h"

namespace tw {

class Gameplayhud;

class finishpoint : public Component {
 public:
  Ref<Gameplayhud> gp;  // the HUD, found at start

  static void Reflect(TypeBuilder<finishpoint>& t) { t.Field("gp", &finishpoint::gp); }
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace tw
