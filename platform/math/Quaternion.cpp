#include "platform/math/Quaternion.h"

#include <cmath>

namespace tw {
namespace {

constexpr Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
constexpr Quaternion Sum(Quaternion a, Quaternion b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// The rotation whose matrix has columns right, up, forward (an orthonormal, left-handed basis:
// the images of +x, +y, +z). Shepperd's method: divide by the largest of the four candidate
// diagonals so that the square root never sees a tiny or negative argument.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  float m00 = right.x, m10 = right.y, m20 = right.z;
  float m01 = up.x, m11 = up.y, m21 = up.z;
  float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  float trace = m00 + m11 + m22;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    return {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  }
  if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    return {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  }
  if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    return {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  }
  float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
  return {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
}

// Degrees wrapped into [0, 360). Adding 360 to a tiny negative angle rounds to exactly 360 in
// float, hence the second check; adding 0 turns -0 into +0.
float WrapDegrees(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r = 0.0f;
  return r + 0.0f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  float hx = x * Mathf::kDeg2Rad * 0.5f;
  float hy = y * Mathf::kDeg2Rad * 0.5f;
  float hz = z * Mathf::kDeg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
  Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
  Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
  // z is applied first, so it sits rightmost.
  return qy * qx * qz;
}

Quaternion Quaternion::Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  float mag = axis.magnitude();
  if (mag < Vector3::kEpsilon) return identity();
  float half = angle * Mathf::kDeg2Rad * 0.5f;
  float s = std::sin(half) / mag;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  // Left-handed: Cross(up, forward) is right.
  Vector3 r = Vector3::Cross(upwards, f);
  float rMag = r.magnitude();
  // Looking straight along upwards leaves the roll undefined; take the plain turn from +z.
  if (rMag < Vector3::kEpsilon) return FromToRotation(Vector3::forward(), f);
  r /= rMag;
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float cosine = Vector3::Dot(a, b);
  // Opposite directions: the cross product vanishes, so any perpendicular axis gives a half turn.
  if (cosine < -1.0f + kEpsilon) {
    Vector3 axis = Vector3::AnyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // (Cross(a, b), 1 + cos) is the half-angle quaternion scaled by 2 cos(angle / 2); normalising
  // it avoids any trigonometry.
  Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + cosine});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = Dot(a, b);
  // q and -q are the same rotation; flip b so that the interpolation takes the shorter arc.
  if (cosine < 0.0f) {
    cosine = -cosine;
    b = Scaled(b, -1.0f);
  }
  // For nearly equal rotations sin(angle) is too small to divide by; the chord is then
  // indistinguishable from the arc.
  if (cosine > 0.95f) return Normalize(Sum(a, Scaled(Sum(b, Scaled(a, -1.0f)), t)));
  float angle = std::acos(cosine);
  float invSin = 1.0f / std::sin(angle);
  Quaternion r = Sum(Scaled(a, std::sin(angle * (1.0f - t)) * invSin), Scaled(b, std::sin(angle * t) * invSin));
  return Normalize(r);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = Scaled(b, -1.0f);
  return Normalize(Sum(a, Scaled(Sum(b, Scaled(a, -1.0f)), t)));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // |dot| because q and -q are the same rotation; the clamp keeps acos away from NaN.
  float cosine = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  return cosine > 1.0f - kEpsilon ? 0.0f : std::acos(cosine) * 2.0f * Mathf::kRad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float sqrLength = Dot(q, q);
  if (sqrLength < Mathf::kEpsilon) return identity();
  float s = 1.0f / sqrLength;
  return {-q.x * s, -q.y * s, -q.z * s, q.w * s};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float mag = std::sqrt(Dot(q, q));
  if (mag < Mathf::kEpsilon) return identity();
  return Scaled(q, 1.0f / mag);
}

Vector3 Quaternion::eulerAngles() const {
  // With half angles hx, hy, hz and P = hy + hz, M = hy - hz, the z-x-y composition gives
  //   w + x = cos M (cos hx + sin hx),  y - z = sin M (cos hx + sin hx),
  //   w - x = cos P (cos hx - sin hx),  y + z = sin P (cos hx - sin hx).
  // Reading M and P with atan2 stays well conditioned right up to the poles (x = +-90), where
  // reading the matrix with asin / atan2 falls apart, and every ratio is independent of the
  // quaternion's length. Both pairs shrink near a pole only along with their factor, so the
  // error they carry into y and z cancels out of the composed rotation.
  float plusLen = std::sqrt((w + x) * (w + x) + (y - z) * (y - z));   // |cos hx + sin hx|
  float minusLen = std::sqrt((w - x) * (w - x) + (y + z) * (y + z));  // |cos hx - sin hx|
  if (plusLen + minusLen == 0.0f) return Vector3::zero();
  float halfX = std::atan2(plusLen - minusLen, plusLen + minusLen);
  float m = std::atan2(y - z, w + x);
  float p = std::atan2(y + z, w - x);
  // At a pole only one of P, M is defined; the other is rounding noise. Pin z to 0 there so the
  // whole turn lands on y, the usual choice for a gimbal-locked readout.
  constexpr float kPole = 2e-6f;
  if (minusLen <= plusLen * kPole) p = m;
  if (plusLen <= minusLen * kPole) m = p;
  return {WrapDegrees(2.0f * halfX * Mathf::kRad2Deg), WrapDegrees((p + m) * Mathf::kRad2Deg),
          WrapDegrees((p - m) * Mathf::kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::kRad2Deg;
  float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
  if (s < 0.00001f) {
    axis = Vector3::right();
    return;
  }
  axis = Vector3{q.x / s, q.y / s, q.z / s};
}

}  // namespace tw
