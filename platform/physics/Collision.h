#pragma once
// What OnCollisionEnter receives: the other party of a new contact. Pointers are valid during
// the hook only.

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/ContactPoint.h"

namespace tw {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the object of the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, or nullptr when static
  Vector3 relativeVelocity;          // m/s, the other party's velocity minus the receiver's, before the step
  std::vector<ContactPoint> contacts;
};

}  // namespace tw
