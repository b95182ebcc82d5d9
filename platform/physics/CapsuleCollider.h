#pragma once
// A capsule collider: `height` is the total length including both caps, along `direction`.

#include "platform/physics/Collider.h"

namespace tw {

class CapsuleCollider : public Collider {
 public:
  Vector3 center;       // local offset
  float radius = 0.5f;  // local units
  float height = 2.0f;  // local units, caps included
  int direction = 1;    // 0 = x, 1 = y, 2 = z

  static void Reflect(TypeBuilder<CapsuleCollider>& t);
  void DescribeShape(ColliderShape& out) const override;
};

}  // namespace tw
