#pragma once
// A one-shot trigger: entry by "Player" switches its own object off.

#include "platform/runtime/Engine.h"

namespace tw {

class finishScript : public Component {
 public:
  Ref<GameObject> winCar;  // held for the scene

  static void Reflect(TypeBuilder<finishScript>& t) { t.Field("winCar", &finishScript::winCar); }
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tw
