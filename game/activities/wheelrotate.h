#pragma once
// Spins two wheel models from their wheel colliders: 3 × rpm × dt degrees about their own x axis.

#include "platform/physics/WheelCollider.h"
#include "platform/runtime/Engine.h"

namespace tw {

class wheelrotate : public Component {
 public:
  Ref<GameObject> wheel1, wheel2;  // wheel models
  Ref<WheelCollider> wh1, wh2;     // their colliders

  static void Reflect(TypeBuilder<wheelrotate>& t);
  void Update() override;
};

}  // namespace tw
