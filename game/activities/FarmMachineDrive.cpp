#include "game/activities/FarmMachineDrive.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(FarmMachineDrive);

void FarmMachineDrive::Reflect(TypeBuilder<FarmMachineDrive>& t) {
  t.Field("maxSpeed", &FarmMachineDrive::maxSpeed)
      .Field("reverseShare", &FarmMachineDrive::reverseShare)
      .Field("acceleration", &FarmMachineDrive::acceleration)
      .Field("turnRate", &FarmMachineDrive::turnRate)
      .Field("turnSpeed", &FarmMachineDrive::turnSpeed)
      .Field("wheels", &FarmMachineDrive::wheels)
      .Field("wheelRadius", &FarmMachineDrive::wheelRadius);
}

void FarmMachineDrive::FixedUpdate() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body || body->isKinematic) return;
  const float dt = Time::FixedDeltaTime();
  const float throttle = Input::GetAxis("Vertical");
  const float steer = Input::GetAxis("Horizontal");

  Vector3 forward = transform().forward();
  forward.y = 0.0f;
  forward = forward.normalized();
  const Vector3 v = body->velocity();
  // The speed is the drive's own: ground friction takes a little off within every step, which
  // must not hold the machine back. Only a real stop (something in the way) resets it.
  const float current = Vector3::Dot(Vector3{v.x, 0.0f, v.z}, forward);
  if (std::fabs(current - forwardSpeed_) > kBlockedSlip) forwardSpeed_ = current;
  const float wanted = throttle >= 0.0f ? throttle * maxSpeed : throttle * maxSpeed * reverseShare;
  forwardSpeed_ += std::clamp(wanted - forwardSpeed_, -acceleration * dt, acceleration * dt);
  // Grip: the new speed along the heading, the fall kept, no sideways slide.
  body->SetVelocity(forward * forwardSpeed_ + Vector3{0.0f, std::min(v.y, 0.0f), 0.0f});

  const float roll = Mathf::Clamp01(std::fabs(forwardSpeed_) / std::max(turnSpeed, 0.01f));
  const float yawRate = steer * turnRate * roll * (forwardSpeed_ < 0.0f ? -1.0f : 1.0f);
  body->SetAngularVelocity(Vector3{0.0f, yawRate * Mathf::kDeg2Rad, 0.0f});

  const float spin = forwardSpeed_ * dt / std::max(wheelRadius, 0.05f) * Mathf::kRad2Deg;
  for (const Ref<GameObject>& w : wheels) {
    if (GameObject* wheel = w.Get()) wheel->transform().Rotate(Vector3::right(), spin, Space::Self);
  }
}

void FarmMachineDrive::OnDisable() {
  forwardSpeed_ = 0.0f;
  if (Rigidbody* body = GetComponent<Rigidbody>(); body && !body->isKinematic) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
}

}  // namespace tw
