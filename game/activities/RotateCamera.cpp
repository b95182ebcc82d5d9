/*
 * Yaws the pivot by axis × fixed step × speed, then rewrites its Euler angles with z at zero so
 * that a tilted pivot cannot build up roll.
 */
#include "game/activities/RotateCamera.h"

#include "platform/runtime/Input.h"
#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(RotateCamera);

void RotateCamera::Reflect(TypeBuilder<RotateCamera>& t) {
  t.Field("RotationSpeed", &RotateCamera::RotationSpeed).Field("OriginTransform", &RotateCamera::OriginTransform);
}

void RotateCamera::FixedUpdate() {
  const float h = Input::GetAxis("Horizontal");
  Transform& pivot = OriginTransform->transform();
  // At full input and the default speed of 20, a 0.02 s step turns the pivot 0.4 degrees.
  pivot.Rotate(Vector3::up(), h * Time::FixedDeltaTime() * RotationSpeed, Space::Self);
  const Vector3 e = pivot.eulerAngles();
  pivot.SetEulerAngles(Vector3{e.x, e.y, 0.0f});
}

}  // namespace tw
