#pragma once
// An axis-aligned box given by its center and extents (half the size). Faces count as inside.
// Plain value type.

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace tw {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size along each axis, >= 0

  // The box spanning min..max.
  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  // Full size along each axis (2 * extents).
  constexpr Vector3 size() const { return extents * 2.0f; }
  // The corner with the smallest coordinates.
  constexpr Vector3 min() const { return center - extents; }
  // The corner with the largest coordinates.
  constexpr Vector3 max() const { return center + extents; }
  // Replaces the box by min..max.
  constexpr void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }

  // Grows the box just enough to hold point.
  constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
  // Grows the box just enough to hold other.
  constexpr void Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
  }
  // Grows the size by amount on every axis (extents by amount / 2).
  constexpr void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }

  // Whether point is inside or on the surface.
  constexpr bool Contains(Vector3 point) const {
    Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
  }
  // Whether the two boxes overlap or touch.
  constexpr bool Intersects(const Bounds& other) const {
    Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
  }
  // The point of the box nearest to point (point itself when inside).
  constexpr Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, min()), max()); }
  // Whether ray hits the box; distance is set to the entry distance along the ray (0 when the
  // origin is inside). The ray's direction need not be unit length: distance is in its units.
  bool IntersectRay(const Ray& ray, float& distance) const;
};

}  // namespace tw
