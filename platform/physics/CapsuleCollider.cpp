/*
 * Describes a capsule to the physics world and names its fields for reflection.
 */
#include "platform/physics/CapsuleCollider.h"

namespace tw {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Field("isTrigger", &CapsuleCollider::isTrigger)
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShapeKind::Capsule;
  out.center = center;
  // Size and points mean nothing for a capsule but are reset, since leftovers in `out` would make
  // equal capsules compare unequal.
  out.size = Vector3{};
  out.radius = radius;
  out.height = height;
  out.direction = direction;
  out.points.clear();
}

TW_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace tw
