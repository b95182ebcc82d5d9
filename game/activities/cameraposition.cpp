/*
 * Runs in two phases chosen by `camLerp`: the glide returns early each frame until the pitch test
 * passes, then the same frame falls through to the turning phase.
 */
#include "game/activities/cameraposition.h"

#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(cameraposition);

void cameraposition::Reflect(TypeBuilder<cameraposition>& t) {
  t.Field("Cameraa", &cameraposition::Cameraa)
      .Field("Targetedpofrocame", &cameraposition::Targetedpofrocame)
      .Field("camLerp", &cameraposition::camLerp);
}

void cameraposition::Update() {
  const float dt = Time::DeltaTime();
  Transform& camera = Cameraa->transform();
  if (camLerp) {
    const Transform& target = Targetedpofrocame->transform();
    // At 60 frames per second dt covers about 1/60 of the remaining way, so the glide slows as it
    // nears the target; the pitch test, not arrival, ends it.
    camera.SetRotation(Quaternion::Slerp(camera.rotation(), target.rotation(), dt));
    camera.SetPosition(Vector3::Slerp(camera.position(), target.position(), dt));
    // For a pure pitch, 0.6 is the sine of half the angle, about 74 degrees.
    if (camera.rotation().x <= 0.6f) return;
  }
  camLerp = false;
  camera.Rotate(Vector3::up(), 15.0f * dt, Space::World);
}

}  // namespace tw
