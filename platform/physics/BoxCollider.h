#pragma once
// A box collider: `size` (full size, local units) around `center`.

#include "platform/physics/Collider.h"

namespace tw {

class BoxCollider : public Collider {
 public:
  Vector3 center;                  // local offset
  Vector3 size{1.0f, 1.0f, 1.0f};  // full size before the object's scale

  static void Reflect(TypeBuilder<BoxCollider>& t);
  void DescribeShape(ColliderShape& out) const override;
};

}  // namespace tw
