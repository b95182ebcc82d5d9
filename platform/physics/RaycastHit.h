#pragma once
// The result of a ray cast. Pointers are valid until the objects are destroyed; do not keep
// them across frames.

#include "platform/math/Vector3.h"

namespace tw {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;                   // world position of the hit
  Vector3 normal;                  // unit surface normal at the hit
  float distance = 0.0f;           // metres from the ray origin
  Collider* collider = nullptr;    // the collider hit
  Rigidbody* rigidbody = nullptr;  // its body, or nullptr when static
  Transform* transform = nullptr;  // the collider's transform
};

}  // namespace tw
