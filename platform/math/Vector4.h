#pragma once
// A 4D vector of floats: matrix columns and rows, homogeneous clip-space points. Plain value type.

#include <cmath>

#include "platform/math/Vector3.h"

namespace tw {

struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  // Tolerance on lengths used by ==.
  static constexpr float kEpsilon = 0.00001f;

  // (x, y, z, w) from a point or direction and a w.
  static constexpr Vector4 FromVector3(Vector3 v, float w) { return {v.x, v.y, v.z, w}; }
  // The first three components.
  constexpr Vector3 xyz() const { return {x, y, z}; }

  // Component 0..3 = x, y, z, w; any other index reads x (never out of bounds).
  constexpr float operator[](int i) const { return i == 1 ? y : (i == 2 ? z : (i == 3 ? w : x)); }
  // Component 0..3 = x, y, z, w; any other index refers to x (never out of bounds).
  constexpr float& operator[](int i) { return i == 1 ? y : (i == 2 ? z : (i == 3 ? w : x)); }

  // Squared length.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Length.
  float magnitude() const { return std::sqrt(sqrMagnitude()); }

  // Dot product.
  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Equal when closer than Vector4::kEpsilon.
constexpr bool operator==(Vector4 a, Vector4 b) {
  return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

}  // namespace tw
