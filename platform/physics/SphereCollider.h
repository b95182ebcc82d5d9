#pragma once
// A sphere collider of `radius` around `center`; scaled by the largest axis of the object's scale.

#include "platform/physics/Collider.h"

namespace tw {

class SphereCollider : public Collider {
 public:
  Vector3 center;       // local offset
  float radius = 0.5f;  // local units

  static void Reflect(TypeBuilder<SphereCollider>& t);
  void DescribeShape(ColliderShape& out) const override;
};

}  // namespace tw
