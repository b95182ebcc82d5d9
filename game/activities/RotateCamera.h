#pragma once
// Turns a camera pivot left and right from the "Horizontal" input axis, every physics step,
// keeping it free of roll. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class RotateCamera : public Component {
 public:
  float RotationSpeed = 20.0f;      // degrees per second at full input
  Ref<GameObject> OriginTransform;  // the pivot that is turned (the camera hangs below it)

  static void Reflect(TypeBuilder<RotateCamera>& t);
  void FixedUpdate() override;
};

}  // namespace tw
