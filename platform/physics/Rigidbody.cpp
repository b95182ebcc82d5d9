/*
 * Routes a body's velocity and pose calls to the physics world while entry_ is set, and to the
 * component's own fields or transform otherwise. OnEnable registers the body, which sets entry_;
 * OnDisable removes it, and the world then copies a built body's last velocities back into the
 * fields, so reads continue from there. Forces and move targets stay in the component as sums and
 * flags until a fixed step takes them.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"

namespace tw {

namespace {
// May return null, so callers test the result before using it.
PhysicsWorld* WorldOf(const Rigidbody& rb) { return rb.engine().FindService<PhysicsWorld>(); }
}  // namespace

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints);
  t.Method("Sleep", &Rigidbody::Sleep)
      .Method("WakeUp", &Rigidbody::WakeUp)
      .Method("SetKinematic", &Rigidbody::SetKinematic);
}

void Rigidbody::OnEnable() { engine().GetService<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (auto* world = WorldOf(*this)) world->RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
  PhysicsWorld* world = entry_ ? WorldOf(*this) : nullptr;
  return world ? world->VelocityOf(*this) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (PhysicsWorld* world = entry_ ? WorldOf(*this) : nullptr) world->SetVelocityOf(*this, v, false);
  else velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
  PhysicsWorld* world = entry_ ? WorldOf(*this) : nullptr;
  return world ? world->AngularVelocityOf(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (PhysicsWorld* world = entry_ ? WorldOf(*this) : nullptr) world->SetVelocityOf(*this, w, true);
  else angularVelocity_ = w;
}

Vector3 Rigidbody::position() const {
  Vector3 p;
  Quaternion q;
  PhysicsWorld* world = entry_ ? WorldOf(*this) : nullptr;
  // PoseOf fills both position and rotation, hence the unused q; when it returns false the
  // transform answers.
  if (world && world->PoseOf(*this, p, q)) return p;
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  Vector3 p;
  Quaternion q;
  PhysicsWorld* world = entry_ ? WorldOf(*this) : nullptr;
  if (world && world->PoseOf(*this, p, q)) return q;
  return transform().rotation();
}

// The spin adds angular velocity × lever arm: at 2 rad/s about y, a point 1 m along x gains (0, 0,
// -2) m/s.
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  return velocity() + Vector3::Cross(angularVelocity(), worldPoint - position());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      // Mass is read now, so editing it before the step does not rescale what is already summed:
      // mass 2 and acceleration 3 add 6 N.
      force_ += force * mass;
      break;
    case ForceMode::Impulse:
      impulse_ += force;
      break;
    case ForceMode::VelocityChange:
      impulse_ += force * mass;
      break;
  }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += torque;
      break;
    // Mass-independent modes change the turn rate directly.
    case ForceMode::Acceleration:
      // Converted to a rate change over one fixed step: 10 rad/s² with a 0.02 s step adds 0.2
      // rad/s.
      deltaAngularVelocity_ += torque * Time::FixedDeltaTime();
      break;
    case ForceMode::VelocityChange:
      deltaAngularVelocity_ += torque;
      break;
  }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (isKinematic) return;
  AddForce(force, mode);
  // The arm starts at the centre of mass, so a force through it adds no turn; 10 N along z applied
  // 2 m along x gives (0, -20, 0) N*m.
  Vector3 torque = Vector3::Cross(worldPoint - position(), force);
  AddTorque(torque,
            mode == ForceMode::Impulse || mode == ForceMode::VelocityChange ? ForceMode::Impulse : ForceMode::Force);
}

void Rigidbody::MovePosition(Vector3 p) {
  movePosition_ = p;
  // The flag marks a waiting target, since every position, zero included, is a valid one; a later
  // call replaces the target.
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
  moveRotation_ = q;
  hasMoveRotation_ = true;
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Set before the call below, which passes only the body and not the new value.
  isKinematic = kinematic;
  if (PhysicsWorld* world = WorldOf(*this)) world->ApplyKinematicSwitch(*this);
  else if (kinematic) velocity_ = angularVelocity_ = Vector3{};
}

void Rigidbody::Sleep() {
  if (PhysicsWorld* world = WorldOf(*this)) world->SetSleeping(*this, true);
}

void Rigidbody::WakeUp() {
  if (PhysicsWorld* world = WorldOf(*this)) world->SetSleeping(*this, false);
}

bool Rigidbody::IsSleeping() const {
  PhysicsWorld* world = WorldOf(*this);
  return world && world->IsSleeping(*this);
}

TW_REGISTER_COMPONENT(Rigidbody);

}  // namespace tw
