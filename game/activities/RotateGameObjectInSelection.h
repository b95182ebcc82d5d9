#pragma once
// Turns the selection screen's display about the vertical axis: a value written into `rotationX`
// turns the object once, on the next frame. Main thread only.

#include "platform/math/Math.h"
#include "platform/runtime/Engine.h"

namespace tw {

class RotateGameObjectInSelection : public Component {
 public:
  float rotationX = 0.0f;       // degrees to turn on the next frame; reset to 0 after the turn
  Quaternion originalRotation;  // rotation at start
  // Tuning values kept with the display; the turn does not read them.
  float sensitivityX = 6.0f;
  float minimumX = -360.0f;
  float maximumX = 360.0f;
  float smooth = 0.5f;
  float resetSpeed = 1.0f;
  float smoothFactor = 2.0f;
  bool climbing = false;
  bool stop = false;
  float offsetX = 0.0f;
  float totalOffsetX = 0.0f;
  float resetDelay = 0.0f;
  float maxKickback = 0.0f;
  Quaternion tRotation;
  bool ladderforward = false;

  static void Reflect(TypeBuilder<RotateGameObjectInSelection>& t);

  void Start() override;
  void Update() override;

  // `angle` brought back by one turn when it lies beyond ±360, then clamped to min..max (degrees).
  static float ClampAngle(float angle, float min, float max);
};

}  // namespace tw
