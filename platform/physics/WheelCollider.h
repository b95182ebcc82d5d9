#pragma once
// A ray-cast wheel on a child of a Rigidbody: a spring-damper suspension along the body's down
// axis, engine and brake torque along the wheel's heading, sideways grip, steering about the
// body's up axis. The physics world steps it before each simulation step.

#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelHit.h"

namespace tw {

class WheelCollider : public Collider {
 public:
  float radius = 0.35f;               // m
  float suspensionDistance = 0.3f;    // m of travel below the rest position
  float suspensionSpring = 35000.0f;  // N/m
  float suspensionDamper = 4500.0f;   // N*s/m
  float motorTorque = 0.0f;           // N*m, positive drives forward
  float brakeTorque = 0.0f;           // N*m, always opposes rolling
  float steerAngle = 0.0f;            // degrees about the body's up axis, positive to the right
  float sidewaysStiffness = 1.0f;     // share of sideways slip removed per step (0..1)
  float wheelMass = 20.0f;            // kg, for the free spin

  static void Reflect(TypeBuilder<WheelCollider>& t);
  void DescribeShape(ColliderShape& out) const override;

  // Revolutions per minute, positive rolling forward.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel's visual sits: the suspension's current position and the spin and steer.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

 private:
  friend class PhysicsWorld;
  float rpm_ = 0.0f;
  float spinDegrees_ = 0.0f;
  float compression_ = 0.0f;  // m of travel used (0 = fully extended)
  float lastCompression_ = 0.0f;
  bool grounded_ = false;
  WheelHit hit_;
};

}  // namespace tw
