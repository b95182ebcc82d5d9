/*
 * Exposes the sphere's fields to reflection and describes its shape in local, unscaled units.
 */
#include "platform/physics/SphereCollider.h"

namespace tw {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Field("isTrigger", &SphereCollider::isTrigger)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

void SphereCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShapeKind::Sphere;
  out.center = center;
  // Fields without meaning for a sphere are reset, so a reused `out` keeps nothing old.
  out.size = Vector3{};
  out.radius = radius;
  out.height = 0.0f;
  out.direction = 1;
  out.points.clear();
}

TW_REGISTER_COMPONENT(SphereCollider);

}  // namespace tw
