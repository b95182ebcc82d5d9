#include "platform/math/Bounds.h"

#include <cmath>
#include <utility>

namespace tw {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test: clip the ray's parameter range against each pair of parallel faces in turn.
  Vector3 lo = min(), hi = max();
  float tEnter = 0.0f;
  float tExit = Mathf::kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    float origin = ray.origin[axis];
    float dir = ray.direction[axis];
    if (dir == 0.0f) {
      // Parallel to this slab: either always between its faces or never.
      if (origin < lo[axis] || origin > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - origin) / dir;
    float t1 = (hi[axis] - origin) / dir;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = Mathf::Max(tEnter, t0);
    tExit = Mathf::Min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  distance = tEnter;
  return true;
}

}  // namespace tw
