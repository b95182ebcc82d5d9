#pragma once
// A 3D vector of floats: positions, directions, scales. The world is y-up and left-handed
// (x right, y up, z forward). Plain value type, safe to copy across threads.

#include <cmath>

#include "platform/math/Mathf.h"

namespace tw {

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  // Tolerance on lengths: == compares squared distance against kEpsilon^2, normalized() returns
  // zero below it.
  static constexpr float kEpsilon = 0.00001f;
  // Below this product of squared lengths an angle between two vectors is taken as 0.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  // (0, 0, 0).
  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  // (1, 1, 1).
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  // (0, 1, 0).
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  // (0, -1, 0).
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  // (0, 0, 1).
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  // (0, 0, -1).
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
  // (1, 0, 0).
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  // (-1, 0, 0).
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }

  // Component 0 = x, 1 = y, 2 = z; any other index reads x (never out of bounds).
  constexpr float operator[](int i) const { return i == 1 ? y : (i == 2 ? z : x); }
  // Component 0 = x, 1 = y, 2 = z; any other index refers to x (never out of bounds).
  constexpr float& operator[](int i) { return i == 1 ? y : (i == 2 ? z : x); }

  // Squared length (cheap; use for comparisons).
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Length.
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Unit vector in the same direction, or zero when the length is at most kEpsilon.
  Vector3 normalized() const {
    float mag = magnitude();
    return mag > kEpsilon ? Vector3{x / mag, y / mag, z / mag} : Vector3{};
  }
  // Makes this vector unit length (zero when too short to have a direction).
  void Normalize() { *this = normalized(); }

  constexpr Vector3& operator+=(Vector3 b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  // Dot product.
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross product; in this left-handed world Cross(right, up) == forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Distance between two points.
  static float Distance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  // a..b at t, t clamped to [0, 1].
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // a..b at t, t used as given.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Component-wise product.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Component-wise minimum.
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  // Component-wise maximum.
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }

  // current moved in a straight line towards target by at most maxDistanceDelta.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Unsigned angle between two directions in degrees, [0, 180]; 0 when either is (near) zero.
  static float Angle(Vector3 from, Vector3 to);
  // Angle from -> to in degrees, [-180, 180]: positive when Dot(axis, Cross(from, to)) >= 0, i.e. a
  // clockwise turn seen from the tip of axis; SignedAngle(forward, right, up) == 90.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // vector projected onto the line along onNormal; zero when onNormal is zero.
  static Vector3 Project(Vector3 vector, Vector3 onNormal);
  // vector with its component along planeNormal removed; vector itself when planeNormal is zero.
  static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
  // Mirror of inDirection about the plane with normal inNormal (inNormal unit length).
  static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
  // vector shortened to at most maxLength.
  static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
  // Spherical interpolation: direction turns along the arc, length is lerped; t clamped to [0, 1].
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // Slerp with t used as given.
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  // current turned towards target by at most maxRadiansDelta (radians) and its length moved
  // towards target's by at most maxMagnitudeDelta.
  static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
  // Critically damped spring towards target (see Mathf::SmoothDamp); maxSpeed caps the speed of
  // the whole vector. A deltaTime <= 0 returns current unchanged.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
  // Some unit vector perpendicular to v (for degenerate cases such as opposite directions).
  static Vector3 AnyPerpendicular(Vector3 v);
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Equal when closer than Vector3::kEpsilon (squared distance below 9.99999944e-11).
constexpr bool operator==(Vector3 a, Vector3 b) {
  return (a - b).sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon;
}
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

}  // namespace tw
