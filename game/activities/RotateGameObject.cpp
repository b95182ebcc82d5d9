/*
 * Builds one Euler step per frame from the reflected fields and applies it in world or own space.
 */
#include "game/activities/RotateGameObject.h"

#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(RotateGameObject);

void RotateGameObject::Reflect(TypeBuilder<RotateGameObject>& t) {
  t.Field("rotateTarget", &RotateGameObject::rotateTarget)
      .Field("speed", &RotateGameObject::speed)
      .Field("dependOnDeltaTime", &RotateGameObject::dependOnDeltaTime)
      .Field("isWorldScale", &RotateGameObject::isWorldScale);
}

void RotateGameObject::Update() {
  Vector3 step = rotateTarget * speed;
  // Without this scaling the whole step is applied each frame, so the turn rate follows the frame
  // rate; with it, the defaults give 1 degree per second about y.
  if (dependOnDeltaTime) step = step * Time::DeltaTime();
  transform().Rotate(step, isWorldScale ? Space::World : Space::Self);
}

}  // namespace tw
