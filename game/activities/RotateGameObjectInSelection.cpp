/*
 * Applies a pending yaw to the object's local rotation once per frame and then clears it, so a
 * writer of `rotationX` need not take the value back. The starting local rotation is recorded
 * separately in Start and plays no part in the turn.
 */
#include "game/activities/RotateGameObjectInSelection.h"

#include "platform/math/Mathf.h"

namespace tw {

TW_REGISTER_COMPONENT(RotateGameObjectInSelection);

void RotateGameObjectInSelection::Reflect(TypeBuilder<RotateGameObjectInSelection>& t) {
  t.Field("rotationX", &RotateGameObjectInSelection::rotationX)
      .Field("originalRotation", &RotateGameObjectInSelection::originalRotation)
      .Field("sensitivityX", &RotateGameObjectInSelection::sensitivityX)
      .Field("minimumX", &RotateGameObjectInSelection::minimumX)
      .Field("maximumX", &RotateGameObjectInSelection::maximumX)
      .Field("smooth", &RotateGameObjectInSelection::smooth)
      .Field("resetSpeed", &RotateGameObjectInSelection::resetSpeed)
      .Field("smoothFactor", &RotateGameObjectInSelection::smoothFactor)
      .Field("climbing", &RotateGameObjectInSelection::climbing)
      .Field("stop", &RotateGameObjectInSelection::stop)
      .Field("offsetX", &RotateGameObjectInSelection::offsetX)
      .Field("totalOffsetX", &RotateGameObjectInSelection::totalOffsetX)
      .Field("resetDelay", &RotateGameObjectInSelection::resetDelay)
      .Field("maxKickback", &RotateGameObjectInSelection::maxKickback)
      .Field("tRotation", &RotateGameObjectInSelection::tRotation)
      .Field("ladderforward", &RotateGameObjectInSelection::ladderforward);
}

void RotateGameObjectInSelection::Start() { originalRotation = transform().localRotation(); }

// The yaw goes into the local Euler y, so it is relative to the parent, while x and z are written
// back as read.
void RotateGameObjectInSelection::Update() {
  Vector3 euler = transform().localEulerAngles();
  euler.y += rotationX;
  transform().SetLocalEulerAngles(euler);
  // Without the reset the same yaw would be added again next frame, and a single request would
  // become a continuous spin.
  rotationX = 0.0f;
}

// Brings the angle back by one turn at most: 370 becomes 10, but 800 becomes 440, which the limits
// then cut to `max`. Exactly 360 and -360 are not shifted.
float RotateGameObjectInSelection::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Mathf::Clamp(angle, min, max);
}

}  // namespace tw
