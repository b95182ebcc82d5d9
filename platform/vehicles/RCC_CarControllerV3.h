#pragma once
// A road vehicle on four WheelColliders (found among its children when not given): rear-wheel
// drive with a simple gearbox, front steering, brakes and handbrake. The engine starts and stops
// (StartEngine / KillEngine, also by message), control is accepted or refused (SetCanControl).
// Input comes from RCC_Settings: the keyboard axes, or the RCC_UIController buttons.
// "Act" (sent by a walking player) seats the player: the player object is hidden and the car
// takes control; GetOut() puts the player back beside the car. A vehicle whose entering and
// leaving another component handles (the game's enter-exit component) switches `handlesEntry`
// off. `useVirtualAxes` drives from the virtual axes whatever the controller type (a vehicle
// steered with an on-screen joystick, which feeds those axes).

#include <vector>

#include "platform/runtime/Component.h"

namespace tw {

class Rigidbody;
class RCC_UIController;
class WheelCollider;

class RCC_CarControllerV3 : public Component {
 public:
  Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  // Mobile buttons; found by object name ("Gas", "Brake", "Left", "Right", "Handbrake", "Boost") when unset.
  Ref<RCC_UIController> gasButton, brakeButton, leftButton, rightButton, handbrakeButton, boostButton;
  float maxspeed = 160.0f;       // km/h
  float engineTorque = 1800.0f;  // N*m at the driven wheels, first gear
  float brakeTorque = 3000.0f;   // N*m per wheel
  float handbrakeTorque = 5000.0f;
  float steerAngle = 35.0f;  // degrees at standstill
  float boostFactor = 1.5f;  // torque multiplier while boosting
  float minEngineRPM = 800.0f;
  float maxEngineRPM = 7000.0f;
  int totalGears = 5;
  bool canControl = true;
  bool engineRunning = false;
  bool runEngineAtAwake = true;
  bool handlesEntry = true;     // Act and GetOut seat and release the player
  bool useVirtualAxes = false;  // read "Vertical" / "Horizontal" even on the mobile controller type

  static void Reflect(TypeBuilder<RCC_CarControllerV3>& t);

  void StartEngine();
  void KillEngine();
  void SetCanControl(bool value);
  // The player enters: hidden while driving.
  void Act(Ref<GameObject> player);
  // The seated player leaves; the car parks (engine kept when RCC_Settings says so).
  void GetOut();

  // Dashboard values.
  float speed() const { return speed_; }  // km/h, unsigned
  float engineRPM() const { return engineRPM_; }
  int currentGear() const { return currentGear_; }  // 0 = first; -1 reversing
  bool reversing() const { return reversing_; }
  float gasInput = 0.0f, brakeInput = 0.0f, steerInput = 0.0f, handbrakeInput = 0.0f, boostInput = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void FindWheels();
  void FindButtons();
  void ReadInput();
  Ref<GameObject> driver_;
  float speed_ = 0.0f;
  float engineRPM_ = 0.0f;
  int currentGear_ = 0;
  bool reversing_ = false;
};

}  // namespace tw
