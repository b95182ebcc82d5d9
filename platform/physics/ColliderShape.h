#pragma once
// The geometry a collider asks the physics world to build, in the collider's local space
// (before the object's scale). Compared each step so that field edits rebuild the shape.

#include <vector>

#include "platform/math/Vector3.h"

namespace tw {

enum class ColliderShapeKind { None, Box, Sphere, Capsule, ConvexHull };

struct ColliderShape {
  ColliderShapeKind kind = ColliderShapeKind::None;
  Vector3 center;               // local offset of the shape
  Vector3 size;                 // box: full size
  float radius = 0.0f;          // sphere, capsule
  float height = 0.0f;          // capsule: total height including the caps
  int direction = 1;            // capsule axis: 0 = x, 1 = y, 2 = z
  std::vector<Vector3> points;  // convex hull points

  bool operator==(const ColliderShape& o) const {
    return kind == o.kind && center.x == o.center.x && center.y == o.center.y && center.z == o.center.z &&
           size.x == o.size.x && size.y == o.size.y && size.z == o.size.z && radius == o.radius && height == o.height &&
           direction == o.direction && SamePoints(o);
  }

 private:
  bool SamePoints(const ColliderShape& o) const {
    if (points.size() != o.points.size()) return false;
    for (size_t i = 0; i < points.size(); ++i) {
      if (points[i].x != o.points[i].x || points[i].y != o.points[i].y || points[i].z != o.points[i].z) return false;
    }
    return true;
  }
};

}  // namespace tw
