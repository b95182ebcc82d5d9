/*
 * Moves the vehicle in Update and advances its route in OnTriggerEnter; the two share `i`, the
 * child index under `waypoints`. A passed waypoint is switched off, so it cannot trigger again
 * until the lap closes and the set is switched back on.
 */
#include "game/activities/Traffic.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(Traffic);

void Traffic::Reflect(TypeBuilder<Traffic>& t) {
  t.Field("speed", &Traffic::speed)
      .Field("waypoints", &Traffic::waypoints)
      .Field("i", &Traffic::i)
      .Field("wheel_rotation_speed", &Traffic::wheel_rotation_speed)
      .Field("wheels", &Traffic::wheels);
  t.Method("active", &Traffic::active);
}

void Traffic::Update() {
  const float dt = Time::DeltaTime();
  Transform& self = transform();
  // The move uses the heading from the previous frame and the turn comes after it, so the vehicle
  // drives a curve toward the waypoint.
  self.SetPosition(self.position() + self.forward() * (speed * dt));

  // A missing waypoint set or index ends this frame's step here, as a missing element would.
  GameObject* path = waypoints.Get();
  if (!path) throw MissingReferenceError("Traffic '" + name() + "' has no waypoints");
  Transform* target = path->transform().GetChild(i);
  if (!target) throw MissingReferenceError("Traffic '" + name() + "' has no waypoint " + std::to_string(i));
  Vector3 toTarget = target->position() - self.position();
  // Closer than 0.0001 units the offset is too short to give a direction, so the rotation is left
  // as it is.
  if (toTarget.sqrMagnitude() > 1e-8f) {
    // The turn limit grows with dt, which keeps the turning rate the same at different frame
    // rates.
    Vector3 heading = Vector3::RotateTowards(self.forward(), toTarget, 2.0f * dt, 0.0f);
    self.SetRotation(Quaternion::LookRotation(heading));
  }

  if (wheels.size() < 4) throw MissingReferenceError("Traffic '" + name() + "' has fewer than four wheels");
  // With the defaults, 5 × 30 gives 150 degrees per second.
  const float spin = speed * wheel_rotation_speed * dt;
  for (size_t w = 0; w < 4; ++w) wheels[w]->transform().Rotate(Vector3::right(), spin, Space::Self);
}

void Traffic::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("P")) return;
  GameObject* path = waypoints.Get();
  if (!path) return;
  ++i;
  other.gameObject().SetActive(false);
  const int count = path->transform().childCount();
  // With five waypoints, passing the one at index 4 makes `i` 5, which wraps to 0.
  if (i >= count) {
    i = 0;
    // The first waypoint is the next goal, so it must come back at once, while the others wait for
    // the delayed call.
    if (Transform* first = path->transform().GetChild(0)) first->gameObject().SetActive(true);
    Invoke("active", 3.0f);
  }
}

void Traffic::active() {
  GameObject* path = waypoints.Get();
  if (!path) return;
  for (Transform* child : path->transform().children()) child->gameObject().SetActive(true);
}

}  // namespace tw
