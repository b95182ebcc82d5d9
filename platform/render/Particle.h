#pragma once
// One live particle, in world space.

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace tw {

struct Particle {
  Vector3 position;
  Vector3 velocity;  // world units per second
  float age = 0.0f;  // seconds
  float lifetime = 1.0f;
  float size = 0.1f;  // world units
  bool ring = false;  // a ring widening on the water where a drop fell in, drawn lying flat
};

}  // namespace tw
