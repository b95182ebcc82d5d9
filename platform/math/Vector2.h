#pragma once
// A 2D vector of floats (screen points, UI sizes, touch deltas). Plain value type.

#include <cmath>

#include "platform/math/Mathf.h"

namespace tw {

struct Vector2 {
  float x = 0;
  float y = 0;

  // Tolerance on lengths used by == and normalized().
  static constexpr float kEpsilon = 0.00001f;

  // (0, 0).
  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  // (1, 1).
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  // (0, 1).
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  // (0, -1).
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  // (-1, 0).
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  // (1, 0).
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  // Component 0 = x, 1 = y; any other index reads x.
  constexpr float operator[](int i) const { return i == 1 ? y : x; }
  // Component 0 = x, 1 = y; any other index refers to x.
  constexpr float& operator[](int i) { return i == 1 ? y : x; }

  // Squared length (cheap; use for comparisons).
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // Length.
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Unit vector in the same direction, or zero when the length is below kEpsilon.
  Vector2 normalized() const {
    float mag = magnitude();
    return mag > kEpsilon ? Vector2{x / mag, y / mag} : Vector2{};
  }
  // Makes this vector unit length (zero when too short to have a direction).
  void Normalize() { *this = normalized(); }

  constexpr Vector2& operator+=(Vector2 b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  // Dot product.
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // Distance between two points.
  static float Distance(Vector2 a, Vector2 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
  }
  // a..b at t, t clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // a..b at t, t used as given.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // current moved towards target by at most maxDistanceDelta.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    float dx = target.x - current.x;
    float dy = target.y - current.y;
    float sqDist = dx * dx + dy * dy;
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sqDist);
    return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta};
  }
  // Unsigned angle between two directions in degrees; 0 when either is (near) zero.
  static float Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::kRad2Deg;
  }
  // Component-wise product.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Component-wise minimum.
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  // Component-wise maximum.
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  // v shortened to at most maxLength.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq <= maxLength * maxLength) return v;
    float scale = maxLength / std::sqrt(sq);
    return {v.x * scale, v.y * scale};
  }
  // v turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// Equal when closer than Vector2::kEpsilon (squared distance below 1e-10).
constexpr bool operator==(Vector2 a, Vector2 b) {
  return (a - b).sqrMagnitude() < Vector2::kEpsilon * Vector2::kEpsilon;
}
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

}  // namespace tw
