#pragma once
// The follow camera of the car package. Without a target it takes the object tagged "PlayerC".
// Modes: TPS (behind and above, smoothed), TOP (straight down from `topHeight`), ORBIT (around the
// target at `orbitDistance`, turned by OrbitDrag). Moves in LateUpdate, after the target moved.

#include "platform/runtime/Component.h"

namespace tw {

enum class RCC_CameraMode { TPS = 0, TOP = 1, ORBIT = 2 };

class RCC_Camera : public Component {
 public:
  Ref<GameObject> playerCar;  // the target
  RCC_CameraMode cameraMode = RCC_CameraMode::TPS;
  float distance = 6.0f;         // m behind the target (TPS)
  float height = 2.0f;           // m above the target (TPS)
  float heightDamping = 2.0f;    // per second
  float rotationDamping = 3.0f;  // per second
  float positionDamping = 8.0f;  // per second
  float topHeight = 25.0f;       // m above the target (TOP)
  float orbitDistance = 8.0f;    // m (ORBIT)
  float orbitX = 20.0f;          // degrees of elevation (ORBIT)
  float orbitY = 0.0f;           // degrees of heading (ORBIT)
  float orbitSpeed = 0.3f;       // degrees per pixel dragged
  std::string targetTag = "PlayerC";

  static void Reflect(TypeBuilder<RCC_Camera>& t);
  void SetTarget(Ref<GameObject> target);
  // Cycles TPS -> TOP -> ORBIT -> TPS.
  void ChangeCamera();
  void OrbitDrag(float dx, float dy);
  void LateUpdate() override;

 private:
  bool placed_ = false;
  float yaw_ = 0.0f;
  float currentHeight_ = 0.0f;
};

}  // namespace tw
