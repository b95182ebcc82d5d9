// Ray-cast wheels, stepped before each simulation step: a ray down the body's up axis finds the
// ground, and a grounded wheel pushes its body with suspension, drive, brake and grip forces.

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace tw {

using namespace physics_detail;

void PhysicsWorld::Impl::StepWheels(float dt, PhysicsWorld& self) {
  for (auto& c : colliders) {
    if (!c->wheel || !c->built) continue;
    StepWheel(*c, dt, self);
  }
}

void PhysicsWorld::Impl::StepWheel(ColliderEntry& e, float dt, PhysicsWorld& self) {
  WheelCollider& wheel = *e.wheel;
  BodyEntry* b = e.body;
  if (!b || !b->inWorld || b->kinematic || !wheel.isActiveAndEnabled()) {
    wheel.grounded_ = false;
    wheel.rpm_ *= 0.98f;
    return;
  }
  int wheelsOnBody = 0;
  for (auto& other : colliders) wheelsOnBody += (other->wheel && other->body == b) ? 1 : 0;
  Vector3 up = FromBt(b->body->getWorldTransform().getRotation()) * Vector3::up();
  Vector3 origin = wheel.transform().position();
  float reach = wheel.suspensionDistance + wheel.radius;
  RaycastHit hit;
  wheel.lastCompression_ = wheel.compression_;
  if (!self.Raycast(origin, -up, reach, -1, hit, b->rb, false)) {
    wheel.grounded_ = false;
    wheel.compression_ = 0.0f;
    SpinFreely(wheel, dt);
    return;
  }
  PushOnGround(wheel, *b, hit, wheelsOnBody, dt);
}

// A wheel in the air spins up under its motor and down under its brake.
void PhysicsWorld::Impl::SpinFreely(WheelCollider& wheel, float dt) {
  float inertia = 0.5f * std::max(wheel.wheelMass, 0.1f) * wheel.radius * wheel.radius;
  float spin = wheel.rpm_ * 2.0f * Mathf::kPI / 60.0f;
  spin += (wheel.motorTorque - Mathf::Sign(spin) * wheel.brakeTorque) / std::max(inertia, 1e-3f) * dt;
  spin *= 0.99f;
  wheel.rpm_ = spin * 60.0f / (2.0f * Mathf::kPI);
  wheel.spinDegrees_ = std::fmod(wheel.spinDegrees_ + wheel.rpm_ * 6.0f * dt, 360.0f);
}

// A wheel on the ground: the suspension's load and the tyre's forces at the contact point, and
// the wheel rolling with the ground under it.
void PhysicsWorld::Impl::PushOnGround(WheelCollider& wheel, BodyEntry& b, const RaycastHit& hit, int wheelsOnBody,
                                      float dt) {
  btRigidBody& body = *b.body;
  Vector3 bodyPos = FromBt(body.getWorldTransform().getOrigin());
  Quaternion bodyRot = FromBt(body.getWorldTransform().getRotation());
  Vector3 up = bodyRot * Vector3::up();
  float reach = wheel.suspensionDistance + wheel.radius;
  wheel.grounded_ = true;
  wheel.compression_ = std::clamp(reach - hit.distance, 0.0f, wheel.suspensionDistance);
  float compressionSpeed = (wheel.compression_ - wheel.lastCompression_) / dt;
  float load = std::max(0.0f, wheel.suspensionSpring * wheel.compression_ + wheel.suspensionDamper * compressionSpeed);

  Quaternion heading = bodyRot * Quaternion::AngleAxis(wheel.steerAngle, Vector3::up());
  Vector3 forward = Vector3::ProjectOnPlane(heading * Vector3::forward(), hit.normal).normalized();
  Vector3 side = Vector3::Cross(hit.normal, forward).normalized();
  btVector3 rel = ToBt(hit.point - bodyPos);
  Vector3 pointVelocity = FromBt(body.getVelocityInLocalPoint(rel));
  float vForward = Vector3::Dot(pointVelocity, forward);
  float vSide = Vector3::Dot(pointVelocity, side);
  float massShare = b.mass / static_cast<float>(std::max(1, wheelsOnBody));
  float grip = 1.2f * load;

  float drive = wheel.motorTorque / std::max(wheel.radius, 0.01f);
  float brakeForce = wheel.brakeTorque / std::max(wheel.radius, 0.01f);
  // Braking never reverses the wheel: at most the force that stops it this step.
  float stopForce = std::fabs(vForward) * massShare / dt;
  float brake = -Mathf::Sign(vForward) * std::min(brakeForce, stopForce);
  float rolling = -vForward * 0.02f * massShare;
  float longitudinal = std::clamp(drive + brake + rolling, -grip, grip);
  float lateral =
      std::clamp(-vSide * massShare / dt * std::clamp(wheel.sidewaysStiffness, 0.0f, 1.0f) * 0.5f, -grip, grip);
  Vector3 total = up * load + forward * longitudinal + side * lateral;
  body.applyForce(ToBt(total), rel);
  body.activate(true);

  wheel.rpm_ = vForward / (2.0f * Mathf::kPI * std::max(wheel.radius, 0.01f)) * 60.0f;
  wheel.spinDegrees_ = std::fmod(wheel.spinDegrees_ + wheel.rpm_ * 6.0f * dt, 360.0f);
  wheel.hit_ = WheelHit{hit.point, hit.normal, load, vForward, vSide, hit.collider};
}

}  // namespace tw
