#pragma once
// Turns its object every frame by `rotateTarget` × `speed` (× dt when `dependOnDeltaTime`),
// about world axes when `isWorldScale`, else about its own.

#include "platform/runtime/Engine.h"

namespace tw {

class RotateGameObject : public Component {
 public:
  Vector3 rotateTarget{0, 1, 0};  // Euler degrees per step
  float speed = 1.0f;
  bool dependOnDeltaTime = true;
  bool isWorldScale = false;

  static void Reflect(TypeBuilder<RotateGameObject>& t);
  void Update() override;
};

}  // namespace tw
