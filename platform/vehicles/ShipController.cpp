/*
 * Drives a floating rigid body with forces in each physics step. The helm is read first, then
 * every hull point below the water surface pushes up, and the share of wet points scales the
 * thrust, drag and rudder that follow. Speeds are changed through forces and torques, except when
 * the boat is stopped outright, which zeroes both velocities.
 */
#include "platform/vehicles/ShipController.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WaterService.h"
#include "platform/runtime/Engine.h"
#include "platform/vehicles/RCC_UIController.h"

namespace tw {

void ShipController::Reflect(TypeBuilder<ShipController>& t) {
  t.Field("buoyancyPoints", &ShipController::buoyancyPoints)
      .Field("draft", &ShipController::draft)
      .Field("maxSubmersion", &ShipController::maxSubmersion)
      .Field("heaveDamping", &ShipController::heaveDamping)
      .Field("rollDamping", &ShipController::rollDamping)
      .Field("maxSpeed", &ShipController::maxSpeed)
      .Field("reverseSpeed", &ShipController::reverseSpeed)
      .Field("acceleration", &ShipController::acceleration)
      .Field("turnSpeed", &ShipController::turnSpeed)
      .Field("turnResponse", &ShipController::turnResponse)
      .Field("drag", &ShipController::drag)
      .Field("sideDrag", &ShipController::sideDrag)
      .Field("turnDrag", &ShipController::turnDrag)
      .Field("brakeDrag", &ShipController::brakeDrag)
      .Field("useKeyboard", &ShipController::useKeyboard)
      .Field("throttleLever", &ShipController::throttleLever)
      .Field("helmLever", &ShipController::helmLever);
}

void ShipController::Awake() {
  // The default corners lie 2 m apart across and 4 m along the hull. FixedUpdate still checks for
  // an empty list, which it would otherwise divide by.
  if (buoyancyPoints.empty()) buoyancyPoints = {{-1, 0, 2}, {1, 0, 2}, {-1, 0, -2}, {1, 0, -2}};
}

void ShipController::Start() {
  // A boat is made before the level that carries the levers, so it looks for them once the
  // level is there; a level without levers leaves them unset.
  auto find = [&](Ref<RCC_UIController>& slot, const char* objectName) {
    if (slot) return;
    if (GameObject* g = engine().Find(objectName)) slot = Ref<RCC_UIController>(g->GetComponent<RCC_UIController>());
  };
  find(throttleLever, "ThrottleLever");
  find(helmLever, "HelmLever");
}

void ShipController::OnDisable() {
  if (Rigidbody* body = GetComponent<Rigidbody>()) Stop(*body);
  // Clears the helm so the getters do not report old input while the boat is off; `submerged_` and
  // `forwardSpeed_` keep their last values.
  throttle_ = steer_ = 0.0f;
  braking_ = false;
}

void ShipController::Stop(Rigidbody& body) {
  body.SetVelocity(Vector3::zero());
  body.SetAngularVelocity(Vector3::zero());
}

void ShipController::ReadHelm() {
  PreferenceStore& prefs = Engine::Current().prefs();
  float throttle = prefs.GetFloat("race", 0.0f);
  float steer = prefs.GetFloat("move", 0.0f);
  bool brake = prefs.GetFloat("brake", 0.0f) > 0.5f;
  auto lever = [](const Ref<RCC_UIController>& c) {
    const RCC_UIController* controller = c.Get();
    // A lever that is missing, inactive or disabled adds nothing, so its last `input` cannot keep
    // driving the boat.
    return controller && controller->isActiveAndEnabled() ? controller->input : 0.0f;
  };
  throttle += lever(throttleLever);
  steer += lever(helmLever);
  if (useKeyboard) {
    throttle += Input::GetAxis("Vertical");
    steer += Input::GetAxis("Horizontal");
  }
  // Clamped only after summing, so opposing sources cancel: "race" at 1 with the lever at -0.4
  // gives 0.6, while two sources at 1 still give 1.
  throttle_ = std::clamp(throttle, -1.0f, 1.0f);
  steer_ = std::clamp(steer, -1.0f, 1.0f);
  braking_ = brake;
}

void ShipController::FixedUpdate() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body) return;
  // This returns before ReadHelm, so the getters keep the values of the last step in which the
  // body moved freely.
  if (body->isKinematic) {
    // Held by the game (fishing): no drift when it is let go again.
    Stop(*body);
    return;
  }
  ReadHelm();
  const float dt = Time::FixedDeltaTime();
  const WaterService& water = WaterService::Of(engine());
  const Transform& t = transform();
  const float g = 9.81f;
  const float mass = body->mass;
  const int count = static_cast<int>(buoyancyPoints.size());
  if (count == 0) return;

  // Each point carries its share of the weight at `draft`, more when deeper, none in the air.
  const float stiffness = mass * g / (static_cast<float>(count) * std::max(draft, 0.01f));
  int wet = 0;
  for (const Vector3& local : buoyancyPoints) {
    Vector3 p = t.TransformPoint(local);
    float depth = water.HeightAt(p.x, p.z) - p.y;
    if (depth <= 0.0f) continue;
    ++wet;
    // With a mass of 1000, four points and a draft of 0.3, stiffness is 9810 / 1.2 = 8175 per
    // metre. At 0.3 m each point lifts 2452.5, and the four together carry the weight of 9810.
    // Beyond `maxSubmersion` the lift stays constant.
    float lift = stiffness * std::min(depth, maxSubmersion);
    // Uses the speed of the point, not of the body, so the damping also resists tilting. For a
    // fast rising point it can exceed the lift and pull down.
    float heave = body->GetPointVelocity(p).y;
    float damping = -heave * heaveDamping * mass / static_cast<float>(count);
    body->AddForceAtPosition(Vector3{0, lift + damping, 0}, p);
  }
  submerged_ = static_cast<float>(wet) / static_cast<float>(count);
  Vector3 w = body->angularVelocity();
  // Yaw is left out, because the rudder below controls it.
  body->AddTorque(Vector3{-w.x, 0, -w.z} * (rollDamping * submerged_), ForceMode::Acceleration);

  Vector3 forward = t.forward();
  forward.y = 0.0f;
  forward = forward.normalized();
  Vector3 v = body->velocity();
  Vector3 flat{v.x, 0.0f, v.z};
  forwardSpeed_ = Vector3::Dot(flat, forward);
  Vector3 sideways = flat - forward * forwardSpeed_;
  // `submerged_` and `forwardSpeed_` are already updated here, so the getters stay current in the
  // air, where the boat gets no thrust, drag or rudder. A bow pointing straight up or down has no
  // level heading to drive along.
  if (submerged_ <= 0.0f || forward.sqrMagnitude() == 0.0f) return;

  // Thrust up to the speed limit of the direction asked for.
  float thrust = 0.0f;
  // The limit only cuts thrust; it does not clamp the speed. With the default values, fully in the
  // water, drag would balance thrust at 5 / 0.35, about 14.3 m/s, so `maxSpeed` takes effect first
  // on a straight course. At full helm the balance drops to 5 / 0.6, about 8.3 m/s.
  if (throttle_ > 0.0f && forwardSpeed_ < maxSpeed) thrust = throttle_ * acceleration;
  if (throttle_ < 0.0f && forwardSpeed_ > -reverseSpeed) thrust = throttle_ * acceleration * 0.6f;
  Vector3 accel = forward * thrust * submerged_;
  // The water: drag along the hull, strong grip sideways (less grip = more drift), helm drag.
  accel -= forward * forwardSpeed_ * (drag + turnDrag * std::fabs(steer_));
  accel -= sideways * sideDrag;
  if (braking_) accel -= flat * brakeDrag;
  body->AddForce(accel * submerged_, ForceMode::Acceleration);

  // Rudder: turns with way on, a little at standstill; reversing turns the other way.
  float way = std::clamp(forwardSpeed_ / std::max(0.3f * maxSpeed, 0.1f), -1.0f, 1.0f);
  // With `maxSpeed` at 12, full authority comes at 3.6 m/s. Below 0.72 m/s it is held at 0.2, so
  // full helm still asks for 10 of the default 50 degrees per second; exactly zero speed counts as
  // forward.
  float authority = std::fabs(way) < 0.2f ? 0.2f * (way < 0.0f ? -1.0f : 1.0f) : way;
  float targetYaw = steer_ * turnSpeed * Mathf::kDeg2Rad * authority;
  // The share of the yaw error removed in this step: 3 per second over 0.02 s gives 0.06. The cap
  // at 1 keeps a long step from overshooting the target.
  float response = std::min(1.0f, turnResponse * dt);
  body->AddTorque(Vector3{0, (targetYaw - w.y) * response, 0} * submerged_, ForceMode::VelocityChange);
}

TW_REGISTER_COMPONENT(ShipController);

}  // namespace tw
