/*
 * Drives a four-wheel car from player input. Start fills in missing wheels and buttons, Update
 * turns keys or on-screen buttons into input values, and FixedUpdate turns the latest of those
 * values into motor torque, brake torque, steering angle and engine RPM. Act and GetOut seat and
 * release a driver by switching canControl and the engine. reversing_ persists between physics
 * steps and decides which pedal drives the car.
 */
#include "platform/vehicles/RCC_CarControllerV3.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicles/RCC_Settings.h"
#include "platform/vehicles/RCC_UIController.h"

namespace tw {

void RCC_CarControllerV3::Reflect(TypeBuilder<RCC_CarControllerV3>& t) {
  t.Field("frontLeftWheel", &RCC_CarControllerV3::frontLeftWheel)
      .Field("frontRightWheel", &RCC_CarControllerV3::frontRightWheel)
      .Field("rearLeftWheel", &RCC_CarControllerV3::rearLeftWheel)
      .Field("rearRightWheel", &RCC_CarControllerV3::rearRightWheel)
      .Field("gasButton", &RCC_CarControllerV3::gasButton)
      .Field("brakeButton", &RCC_CarControllerV3::brakeButton)
      .Field("leftButton", &RCC_CarControllerV3::leftButton)
      .Field("rightButton", &RCC_CarControllerV3::rightButton)
      .Field("handbrakeButton", &RCC_CarControllerV3::handbrakeButton)
      .Field("boostButton", &RCC_CarControllerV3::boostButton)
      .Field("maxspeed", &RCC_CarControllerV3::maxspeed)
      .Field("engineTorque", &RCC_CarControllerV3::engineTorque)
      .Field("brakeTorque", &RCC_CarControllerV3::brakeTorque)
      .Field("handbrakeTorque", &RCC_CarControllerV3::handbrakeTorque)
      .Field("steerAngle", &RCC_CarControllerV3::steerAngle)
      .Field("boostFactor", &RCC_CarControllerV3::boostFactor)
      .Field("minEngineRPM", &RCC_CarControllerV3::minEngineRPM)
      .Field("maxEngineRPM", &RCC_CarControllerV3::maxEngineRPM)
      .Field("totalGears", &RCC_CarControllerV3::totalGears)
      .Field("canControl", &RCC_CarControllerV3::canControl)
      .Field("engineRunning", &RCC_CarControllerV3::engineRunning)
      .Field("runEngineAtAwake", &RCC_CarControllerV3::runEngineAtAwake)
      .Field("handlesEntry", &RCC_CarControllerV3::handlesEntry)
      .Field("useVirtualAxes", &RCC_CarControllerV3::useVirtualAxes);
  t.Method("StartEngine", &RCC_CarControllerV3::StartEngine)
      .Method("KillEngine", &RCC_CarControllerV3::KillEngine)
      .Method("SetCanControl", &RCC_CarControllerV3::SetCanControl)
      .Method("Act", &RCC_CarControllerV3::Act)
      .Method("GetOut", &RCC_CarControllerV3::GetOut);
}

void RCC_CarControllerV3::Awake() {
  if (runEngineAtAwake) engineRunning = true;
}

void RCC_CarControllerV3::Start() {
  FindWheels();
  FindButtons();
}

void RCC_CarControllerV3::FindWheels() {
  // The search runs when at least one wheel is missing, and then replaces all four.
  if (frontLeftWheel && frontRightWheel && rearLeftWheel && rearRightWheel) return;
  std::vector<WheelCollider*> wheels = GetComponentsInChildren<WheelCollider>(true);
  if (wheels.size() < 4) {
    Log::Warning("RCC_CarControllerV3 on '" + gameObject().Path() + "' has " + std::to_string(wheels.size()) +
                 " wheels; it needs four to drive");
    return;
  }
  // Front pair: largest local z; left of each pair: smaller local x.
  auto localOf = [&](WheelCollider* w) { return transform().InverseTransformPoint(w->transform().position()); };
  // Wheels at z 1.4, 1.4, -1.3 and -1.3 land in slots 0-1 (front) and 2-3 (rear). Any past the
  // fourth are ignored.
  std::sort(wheels.begin(), wheels.end(), [&](auto* a, auto* b) { return localOf(a).z > localOf(b).z; });
  auto leftFirst = [&](WheelCollider*& a, WheelCollider*& b) {
    if (localOf(a).x > localOf(b).x) std::swap(a, b);
  };
  leftFirst(wheels[0], wheels[1]);
  leftFirst(wheels[2], wheels[3]);
  frontLeftWheel = wheels[0];
  frontRightWheel = wheels[1];
  rearLeftWheel = wheels[2];
  rearRightWheel = wheels[3];
}

void RCC_CarControllerV3::FindButtons() {
  auto find = [&](Ref<RCC_UIController>& slot, const char* name) {
    // A button assigned beforehand is kept. The rest are looked up by object name, and one that
    // isn't found stays empty and reads as 0 in ReadInput.
    if (slot) return;
    if (GameObject* g = engine().Find(name)) slot = g->GetComponent<RCC_UIController>();
  };
  find(gasButton, "Gas");
  find(brakeButton, "Brake");
  find(leftButton, "Left");
  find(rightButton, "Right");
  find(handbrakeButton, "Handbrake");
  find(boostButton, "Boost");
}

void RCC_CarControllerV3::StartEngine() { engineRunning = true; }

void RCC_CarControllerV3::KillEngine() {
  engineRunning = false;
  engineRPM_ = 0.0f;
}

void RCC_CarControllerV3::SetCanControl(bool value) { canControl = value; }

void RCC_CarControllerV3::Act(Ref<GameObject> player) {
  // An occupied car refuses a second player; overwriting driver_ would leave the first one
  // inactive with nothing here to bring it back.
  if (!handlesEntry || driver_ || !player) return;
  driver_ = player;
  player->SetActive(false);
  SetCanControl(true);
  StartEngine();
}

void RCC_CarControllerV3::GetOut() {
  if (!handlesEntry) return;
  GameObject* player = driver_.Get();
  driver_.Reset();
  SetCanControl(false);
  if (!RCC_Settings::Instance().keepEnginesAlive) KillEngine();
  if (!player) return;
  // Moved 2 m to the car's left before activation, so the player doesn't first appear at the spot
  // where it got in.
  player->transform().SetPosition(transform().position() - transform().right() * 2.0f);
  player->SetActive(true);
}

void RCC_CarControllerV3::ReadInput() {
  if (!canControl) {
    gasInput = brakeInput = steerInput = boostInput = 0.0f;
    // Full handbrake holds a car that nobody controls, through the rear brakes in FixedUpdate.
    handbrakeInput = 1.0f;
    return;
  }
  if (useVirtualAxes || RCC_Settings::Instance().controllerType == RCC_ControllerType::Keyboard) {
    float vertical = Input::GetAxis("Vertical");
    // One axis serves both pedals: -0.4 gives gas 0 and brake 0.4.
    gasInput = std::max(0.0f, vertical);
    brakeInput = std::max(0.0f, -vertical);
    steerInput = Input::GetAxis("Horizontal");
    handbrakeInput = Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
    boostInput = Input::GetKey(KeyCode::F) ? 1.0f : 0.0f;
    return;
  }
  auto value = [](const Ref<RCC_UIController>& b) { return b ? b.Get()->input : 0.0f; };
  gasInput = value(gasButton);
  brakeInput = value(brakeButton);
  steerInput = std::clamp(value(rightButton) - value(leftButton), -1.0f, 1.0f);
  handbrakeInput = value(handbrakeButton);
  boostInput = value(boostButton);
}

void RCC_CarControllerV3::Update() { ReadInput(); }

void RCC_CarControllerV3::FixedUpdate() {
  Rigidbody* body = GetComponent<Rigidbody>();
  WheelCollider* fl = frontLeftWheel.Get();
  WheelCollider* fr = frontRightWheel.Get();
  WheelCollider* rl = rearLeftWheel.Get();
  WheelCollider* rr = rearRightWheel.Get();
  if (!body || !fl || !fr || !rl || !rr) return;

  Vector3 v = body->velocity();
  float forwardSpeed = Vector3::Dot(v, transform().forward()) * 3.6f;  // km/h, signed
  speed_ = std::fabs(forwardSpeed);

  // Brake pedal at (near) standstill selects reverse; gas selects forward again.
  if (brakeInput > 0.1f && forwardSpeed < 3.0f) reversing_ = true;
  if (gasInput > 0.1f) reversing_ = false;

  float gears = static_cast<float>(std::max(1, totalGears));
  // Gears count from 0 and split maxspeed evenly: with maxspeed 200 and 5 gears each spans 40
  // km/h, so 90 km/h is gear 2, with a gearShare of 1 / 1.7, about 0.59. The min keeps the top
  // gear at and beyond maxspeed.
  currentGear_ = reversing_ ? -1 : std::min(totalGears - 1, static_cast<int>(speed_ / (maxspeed / gears)));
  float gearShare = reversing_ ? 1.0f : 1.0f / (1.0f + 0.35f * static_cast<float>(currentGear_));

  float drive = 0.0f;
  if (engineRunning) {
    float pedal = reversing_ ? -brakeInput : gasInput;
    float limit = reversing_ ? maxspeed * 0.25f : maxspeed;
    // At the limit the motor torque drops to 0 without braking the car. A boostFactor of 1.5 with
    // boostInput 0.5 multiplies the torque by 1.25.
    if (speed_ < limit) drive = pedal * engineTorque * gearShare * (1.0f + (boostFactor - 1.0f) * boostInput);
  }
  // Reversing uses the brake pedal as throttle.
  float braking = reversing_ ? 0.0f : brakeInput * brakeTorque;

  // Only the rear wheels drive, each with half the torque, which is negative in reverse.
  rl->motorTorque = rr->motorTorque = drive * 0.5f;
  fl->motorTorque = fr->motorTorque = 0.0f;
  fl->brakeTorque = fr->brakeTorque = braking;
  rl->brakeTorque = rr->brakeTorque = braking + handbrakeInput * handbrakeTorque;
  // Less lock at speed keeps the car stable.
  float reduction = RCC_Settings::Instance().maxSteerSpeedReduction * std::min(1.0f, speed_ / std::max(maxspeed, 1.0f));
  // With maxSteerSpeedReduction 0.5, half of maxspeed gives a reduction of 0.25 and leaves 75% of
  // steerAngle.
  fl->steerAngle = fr->steerAngle = steerInput * steerAngle * (1.0f - reduction);

  if (!engineRunning) {
    // Winds down by 4000 RPM per second, so 2000 RPM takes half a second.
    engineRPM_ = std::max(0.0f, engineRPM_ - 4000.0f * Time::FixedDeltaTime());
    return;
  }
  float wheelRpm = std::fabs(rl->rpm() + rr->rpm()) * 0.5f;
  // The max treats reverse (-1) like gear 0, with ratio 4; gear 2 gives 4 / 2.2, about 1.8.
  float ratio = 4.0f / (1.0f + 0.6f * static_cast<float>(std::max(0, currentGear_)));
  // With minEngineRPM 1000, wheels at 600 RPM, ratio 4 and full gas the target is 1000 + 2400 +
  // 1500 = 4900, if maxEngineRPM allows it.
  float target = std::clamp(minEngineRPM + wheelRpm * ratio + gasInput * 1500.0f, minEngineRPM, maxEngineRPM);
  // A step of 0.02 s closes 16% of the gap; the cap at 1 prevents overshoot when a step is longer
  // than 1/8 s.
  engineRPM_ += (target - engineRPM_) * std::min(1.0f, 8.0f * Time::FixedDeltaTime());
}

TW_REGISTER_COMPONENT(RCC_CarControllerV3);

}  // namespace tw
