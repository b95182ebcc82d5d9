#pragma once
// A rotation as a unit quaternion. Left-handed, y-up world; angles in degrees. Euler angles are
// applied z first, then x, then y (Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) *
// AngleAxis(z, forward)), so a positive y turns forward towards right and a positive x pitches
// forward down. q * v rotates v; (a * b) * v == a * (b * v). Plain value type.

#include "platform/math/Vector3.h"

namespace tw {

struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  // Two rotations whose dot product exceeds 1 - kEpsilon compare equal.
  static constexpr float kEpsilon = 0.000001f;

  // The rotation that does nothing, (0, 0, 0, 1).
  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Rotation by x degrees about x, y about y and z about z, applied in the order z, x, y.
  static Quaternion Euler(float x, float y, float z);
  // Euler(e.x, e.y, e.z).
  static Quaternion Euler(Vector3 euler);
  // Rotation of angle degrees about axis (need not be unit; a zero axis gives identity).
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // Rotation whose forward (+z) points along forward and whose up is as close to upwards as
  // possible. Zero forward gives identity; upwards parallel to forward falls back to the
  // shortest turn from +z to forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
  // Shortest rotation turning direction from onto direction to (identity when either is zero).
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Spherical interpolation along the shorter arc; t clamped to [0, 1]. Result is unit length.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Slerp with t used as given.
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc (cheaper than Slerp); t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  // Lerp with t used as given.
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // from turned towards to by at most maxDegreesDelta degrees (negative turns away).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  // Angle in degrees, [0, 180], of the rotation taking a to b; 0 when they compare equal.
  static float Angle(Quaternion a, Quaternion b);
  // The opposite rotation (conjugate over squared length; identity for a zero quaternion).
  static Quaternion Inverse(Quaternion q);
  // Unit quaternion in the same direction; identity when q is zero (or denormal-small).
  static Quaternion Normalize(Quaternion q);
  // Four-component dot product.
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  // The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
  Vector3 eulerAngles() const;
  // This rotation scaled to unit length (identity when zero).
  Quaternion normalized() const { return Normalize(*this); }
  // This rotation as angle (degrees, [0, 360]) about a unit axis; identity gives 0 about +x.
  void ToAngleAxis(float& angle, Vector3& axis) const;
};

// Composition: a * b applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// v rotated by q (q assumed unit length).
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

// Same rotation within tolerance: Dot(a, b) > 1 - Quaternion::kEpsilon. Note q and -q (the same
// rotation written twice) do not compare equal; use Angle() for that.
constexpr bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon; }
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace tw
