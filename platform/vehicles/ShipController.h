#pragma once
// A boat on the engine's water (WaterService): buoyancy at several hull points so it rides and
// tilts with the waves, and a drive from the on-screen boat controls (preference floats "race",
// "move", "brake"), the levers of the harder levels (RCC_UIController levers named
// "ThrottleLever" and "HelmLever", found at start when not set) and, with useKeyboard, the
// "Vertical" / "Horizontal" axes; all of them add up. Needs a Rigidbody on
// the same object. Switching it off, or making the body kinematic, stops the boat at once.

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace tw {

class Rigidbody;
class RCC_UIController;

class ShipController : public Component {
 public:
  // Hull points (local) where the water lifts the boat; four corners when left empty.
  std::vector<Vector3> buoyancyPoints;
  float draft = 0.3f;                   // m the points sit below the surface at rest
  float maxSubmersion = 1.0f;           // m below which a point lifts no harder
  float heaveDamping = 3.0f;            // per second, vertical motion lost at submerged points
  float rollDamping = 2.0f;             // per second, turning motion lost in the water (pitch and roll)
  float maxSpeed = 12.0f;               // m/s forward
  float reverseSpeed = 4.0f;            // m/s backward
  float acceleration = 5.0f;            // m/s^2 of thrust at full throttle
  float turnSpeed = 50.0f;              // degrees per second at speed
  float turnResponse = 3.0f;            // per second, how fast the turn rate follows the helm
  float drag = 0.35f;                   // per second, forward speed lost to the water
  float sideDrag = 1.8f;                // per second, sideways speed lost (lower drifts more)
  float turnDrag = 0.25f;               // per second, extra forward loss at full helm
  float brakeDrag = 2.0f;               // per second, speed lost while braking
  bool useKeyboard = false;             // also read the keyboard axes
  Ref<RCC_UIController> throttleLever;  // -1 (astern) .. 1 (ahead)
  Ref<RCC_UIController> helmLever;      // -1 (to port) .. 1 (to starboard)

  static void Reflect(TypeBuilder<ShipController>& t);

  // The helm this step: throttle -1..1, steer -1..1, brake.
  float throttle() const { return throttle_; }
  float steer() const { return steer_; }
  bool braking() const { return braking_; }
  // Share of the hull points in the water, 0..1.
  float submerged() const { return submerged_; }
  // Forward speed in m/s (negative reversing).
  float forwardSpeed() const { return forwardSpeed_; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void ReadHelm();
  void Stop(Rigidbody& body);
  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  bool braking_ = false;
  float submerged_ = 0.0f;
  float forwardSpeed_ = 0.0f;
};

}  // namespace tw
