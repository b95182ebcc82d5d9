#pragma once
// The walking farmer under direct control: every physics step he turns about his own up axis by
// the "Horizontal" input and walks along his own forward axis by the "Vertical" input; while he
// moves his animator plays and the dust at his feet shows, standing still both stop (he freezes
// in pose). Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class Animator;

class FarmerMovement : public Component {
 public:
  float ForwardSpeed = 4.0f;     // units per second at full input
  float RotationSpeed = 120.0f;  // degrees per second at full input
  Ref<Animator> anim;            // the farmer's animator
  Ref<GameObject> particle;      // dust at the feet

  static void Reflect(TypeBuilder<FarmerMovement>& t);
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace tw
