/*
 * Turns each wheel model every frame by the rpm of its own collider, so the two can spin at
 * different speeds.
 */
#include "game/activities/wheelrotate.h"

#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(wheelrotate);

void wheelrotate::Reflect(TypeBuilder<wheelrotate>& t) {
  t.Field("wheel1", &wheelrotate::wheel1).Field("wheel2", &wheelrotate::wheel2);
  t.Field("wh1", &wheelrotate::wh1).Field("wh2", &wheelrotate::wh2);
}

void wheelrotate::Update() {
  const float dt = Time::DeltaTime();
  // At 100 rpm and a 0.02 s frame: 3 x 100 x 0.02 = 6 degrees.
  wheel1->transform().Rotate(Vector3::right(), 3.0f * wh1->rpm() * dt, Space::Self);
  wheel2->transform().Rotate(Vector3::right(), 3.0f * wh2->rpm() * dt, Space::Self);
}

}  // namespace tw
