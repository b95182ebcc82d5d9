/*
 * Exposes a wheel's settings and turns its stored contact, compression and spin into a ground hit
 * and a pose for callers.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/physics/Rigidbody.h"

namespace tw {

void WheelCollider::Reflect(TypeBuilder<WheelCollider>& t) {
  t.Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("suspensionSpring", &WheelCollider::suspensionSpring)
      .Field("suspensionDamper", &WheelCollider::suspensionDamper)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Field("steerAngle", &WheelCollider::steerAngle)
      .Field("sidewaysStiffness", &WheelCollider::sidewaysStiffness)
      .Field("wheelMass", &WheelCollider::wheelMass);
}

void WheelCollider::DescribeShape(ColliderShape& out) const {
  // A wheel touches the ground through its ray, not through a shape.
  out = ColliderShape{};
}

// Leaves `hit` untouched when the wheel is off the ground.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  Rigidbody* rb = attachedRigidbody();
  Quaternion bodyRot = rb ? rb->rotation() : transform().rotation();
  Vector3 up = bodyRot * Vector3::up();
  // Compression shortens the drop: with suspensionDistance 0.3 and compression_ 0.1 the wheel sits
  // 0.2 below its mount, in the air 0.3.
  float travel = grounded_ ? suspensionDistance - compression_ : suspensionDistance;
  position = transform().position() - up * travel;
  // Applied right to left: spin about the axle, then steering, then the body's rotation; swapping
  // the first two would make the steering axis roll with the wheel.
  rotation = bodyRot * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
             Quaternion::AngleAxis(spinDegrees_, Vector3::right());
}

TW_REGISTER_COMPONENT(WheelCollider);

}  // namespace tw
