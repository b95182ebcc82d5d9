#pragma once
// One point of contact between two colliders, as seen by the receiving side.

#include "platform/math/Vector3.h"

namespace tw {

class Collider;

struct ContactPoint {
  Vector3 point;                      // world position
  Vector3 normal;                     // unit, pointing from the other collider towards this one
  float separation = 0.0f;            // metres; negative when penetrating
  Collider* thisCollider = nullptr;   // valid during the hook only
  Collider* otherCollider = nullptr;  // valid during the hook only
};

}  // namespace tw
