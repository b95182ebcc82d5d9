#pragma once
// A simulated body: dynamic bodies move under forces and write their pose back to the transform;
// kinematic bodies follow their transform (or MovePosition) each fixed step and push dynamic ones.
// Its centre of mass is the object's origin. Main thread only.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"
#include "platform/runtime/Component.h"

namespace tw {

namespace physics_detail {
struct BodyEntry;
}

class Rigidbody : public Component {
 public:
  float mass = 1.0f;          // kg
  float drag = 0.0f;          // linear damping per second: v *= 1 - drag * dt
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;  // moved by its transform, not by forces
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  static void Reflect(TypeBuilder<Rigidbody>& t);

  // m/s, world.
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  // rad/s, world.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  // The body's pose as simulated (its transform when not yet built).
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 worldCenterOfMass() const { return position(); }
  // Velocity of a world point fixed to the body, m/s.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // Forces are applied in the next fixed step; world axes unless "Relative".
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  // The pose the body takes in the next fixed step (kinematic bodies sweep there, pushing).
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);
  // Switches the body between kinematic and dynamic now; going kinematic stops it.
  void SetKinematic(bool kinematic);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::BodyEntry* entry_ = nullptr;  // owned by the physics world

  // Mirrors for a body not yet built, and the forces waiting for the next step.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  Vector3 force_;                 // N, world
  Vector3 torque_;                // N*m, world
  Vector3 impulse_;               // N*s, world
  Vector3 angularImpulse_;        // N*m*s, world
  Vector3 deltaAngularVelocity_;  // rad/s
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  bool sleepRequested_ = false;
};

}  // namespace tw
