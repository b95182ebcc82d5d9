#include "platform/render/Frustum.h"

#include <cmath>

namespace tw {

Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
  // Gribb and Hartmann: each plane is the last row plus or minus one of the others.
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    Vector3 n{planes[i].x, planes[i].y, planes[i].z};
    float length = n.magnitude();
    float inv = length > 0.0f ? 1.0f / length : 0.0f;
    f.normal[i] = n * inv;
    f.distance[i] = planes[i].w * inv;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (int i = 0; i < 6; ++i) {
    const Vector3& n = normal[i];
    // The box's reach towards the plane's inside along its normal.
    float reach = std::fabs(n.x) * box.extents.x + std::fabs(n.y) * box.extents.y + std::fabs(n.z) * box.extents.z;
    if (Vector3::Dot(n, box.center) + distance[i] + reach < 0.0f) return false;
  }
  return true;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  const Vector3 centre = m.MultiplyPoint3x4(local.center);
  const Vector3& e = local.extents;
  // Each world axis gathers the absolute columns of the rotation-scale part.
  Vector3 extents{std::fabs(m.m[0]) * e.x + std::fabs(m.m[4]) * e.y + std::fabs(m.m[8]) * e.z,
                  std::fabs(m.m[1]) * e.x + std::fabs(m.m[5]) * e.y + std::fabs(m.m[9]) * e.z,
                  std::fabs(m.m[2]) * e.x + std::fabs(m.m[6]) * e.y + std::fabs(m.m[10]) * e.z};
  return Bounds{centre, extents};
}

}  // namespace tw
