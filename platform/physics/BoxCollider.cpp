/*
 * Describes a box to the physics world and names its fields for reflection.
 */
#include "platform/physics/BoxCollider.h"

namespace tw {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Field("isTrigger", &BoxCollider::isTrigger).Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void BoxCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShapeKind::Box;
  out.center = center;
  out.size = size;
  // Fields a box does not use get fixed values, because shape comparison covers them too.
  out.radius = out.height = 0.0f;
  out.direction = 1;
  out.points.clear();
}

TW_REGISTER_COMPONENT(BoxCollider);

}  // namespace tw
