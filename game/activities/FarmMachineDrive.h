#pragma once
// Drives a farm machine (tractor, wheat cutter, watering machine) from the virtual axes, which
// the on-screen joystick and the keyboard both feed: "Vertical" sets the speed wanted along the
// machine's forward axis (up to `maxSpeed`, a share of it astern), reached at `acceleration`;
// "Horizontal" turns it, more as it rolls faster (a machine does not turn on the spot). The wheels
// grip: sideways slip is taken out each step. One of the machine's own scripts, so it runs only
// while the farmer rides. Main thread only.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class FarmMachineDrive : public Component {
 public:
  float maxSpeed = 4.0f;                       // m/s ahead at full input
  float reverseShare = 0.5f;                   // share of maxSpeed astern
  float acceleration = 3.0f;                   // m/s per second towards the speed wanted
  float turnRate = 40.0f;                      // degrees per second at full input and full speed
  float turnSpeed = 2.0f;                      // m/s from which the full turn rate applies
  std::vector<Ref<GameObject>> wheels;         // wheel models, spun with the speed
  float wheelRadius = 0.6f;                    // m
  static constexpr float kBlockedSlip = 1.0f;  // m/s between the drive's speed and the body's: held up

  static void Reflect(TypeBuilder<FarmMachineDrive>& t);
  void FixedUpdate() override;
  void OnDisable() override;

  // Signed speed along the forward axis the drive holds, m/s.
  float forwardSpeed() const { return forwardSpeed_; }

 private:
  float forwardSpeed_ = 0.0f;
};

}  // namespace tw
