#pragma once
// Tolerant comparisons for the math tests, reporting the values on failure.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/Math.h"

namespace tw {

inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline testing::AssertionResult VecNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  if (Mathf::Abs(a.x - b.x) <= tol && Mathf::Abs(a.y - b.y) <= tol && Mathf::Abs(a.z - b.z) <= tol) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << a << " vs " << b;
}

// Same rotation (q and -q count as equal), within tolDeg degrees. The angle of a * b^-1 is read
// with atan2, which stays precise for tiny differences where acos of the dot product cannot.
inline testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolDeg = 0.01f) {
  Quaternion d = a.normalized() * Quaternion::Inverse(b.normalized());
  float vec = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  float angle = 2.0f * std::atan2(vec, Mathf::Abs(d.w)) * Mathf::kRad2Deg;
  if (angle <= tolDeg) return testing::AssertionSuccess();
  return testing::AssertionFailure() << a << " vs " << b << " differ by " << angle << " deg";
}

}  // namespace tw
