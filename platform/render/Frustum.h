#pragma once
// The six planes of a camera's view volume, for dropping what lies wholly outside it before it is
// drawn. Plain value type.

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"

namespace tw {

struct Frustum {
  // Plane i keeps the points p with dot(normal[i], p) + distance[i] >= 0.
  Vector3 normal[6];
  float distance[6] = {};

  // The planes of an OpenGL-style view-projection matrix (clip z in -w..w).
  static Frustum FromViewProjection(const Matrix4x4& viewProj);
  // Whether the world-space box may be seen: false only when it lies wholly outside one plane.
  bool Intersects(const Bounds& box) const;
};

// The world-space box around a local box carried by an affine transform.
Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);

}  // namespace tw
