/*
 * Describes a convex hull to the physics world and names its fields for reflection.
 */
#include "platform/physics/MeshCollider.h"

namespace tw {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Field("isTrigger", &MeshCollider::isTrigger)
      .Field("points", &MeshCollider::points)
      .Field("convex", &MeshCollider::convex);
}

void MeshCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShapeKind::ConvexHull;
  // The points carry any offset themselves, so the centre stays at zero.
  out.center = Vector3{};
  out.size = Vector3{};
  out.radius = out.height = 0.0f;
  out.direction = 1;
  out.points = points;
}

TW_REGISTER_COMPONENT(MeshCollider);

}  // namespace tw
