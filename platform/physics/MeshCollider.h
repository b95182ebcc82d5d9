#pragma once
// A convex collider: the hull of `points` (local units). Fewer than four points build nothing.

#include <vector>

#include "platform/physics/Collider.h"

namespace tw {

class MeshCollider : public Collider {
 public:
  std::vector<Vector3> points;  // local hull points
  bool convex = true;           // only convex hulls are simulated

  static void Reflect(TypeBuilder<MeshCollider>& t);
  void DescribeShape(ColliderShape& out) const override;
};

}  // namespace tw
