#pragma once
// A half-line: origin plus a unit direction (picking, line-of-sight checks). Plain value type.

#include "platform/math/Vector3.h"

namespace tw {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();  // unit length when built with Make()

  // A ray from origin along direction, normalised here (aggregate init stores it as given).
  static Ray Make(Vector3 origin, Vector3 direction) { return {origin, direction.normalized()}; }
  // The point distance units along the ray.
  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace tw
