#pragma once
// Where a wheel touches the ground, for GetGroundHit.

#include "platform/math/Vector3.h"

namespace tw {

class Collider;

struct WheelHit {
  Vector3 point;                 // world contact point
  Vector3 normal;                // ground normal
  float force = 0.0f;            // N, suspension force this step
  float forwardSlip = 0.0f;      // m/s along the wheel's forward
  float sidewaysSlip = 0.0f;     // m/s sideways
  Collider* collider = nullptr;  // the ground; valid this frame only
};

}  // namespace tw
