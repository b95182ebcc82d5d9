#pragma once
// How a force given to a rigid body is applied.

namespace tw {

enum class ForceMode {
  Force,           // newtons, over the next fixed step, scaled by mass
  Acceleration,    // m/s^2, over the next fixed step, independent of mass
  Impulse,         // N*s, at once, scaled by mass
  VelocityChange,  // m/s, at once, independent of mass
};

}  // namespace tw
