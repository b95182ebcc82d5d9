#include "platform/math/Vector3.h"

namespace tw {
namespace {

// Rodrigues' formula: v turned by radians about a unit axis. Pure algebra, so it needs no
// handedness convention of its own; a positive angle about Cross(a, b) turns a towards b.
Vector3 RotateAbout(Vector3 v, Vector3 unitAxis, float radians) {
  float c = std::cos(radians);
  float s = std::sin(radians);
  return v * c + Vector3::Cross(unitAxis, v) * s + unitAxis * (Vector3::Dot(unitAxis, v) * (1.0f - c));
}

// Moves a length towards another by at most maxDelta without passing it.
float ClampedMove(float from, float to, float maxDelta) {
  float delta = to - from;
  return delta > 0.0f ? from + Mathf::Min(delta, maxDelta) : from - Mathf::Min(-delta, maxDelta);
}

}  // namespace

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 toTarget = target - current;
  float sqDist = toTarget.sqrMagnitude();
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + toTarget / std::sqrt(sqDist) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  // One sqrt of the product instead of two magnitudes; tiny vectors have no meaningful direction.
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the cosine just past +-1, where acos is NaN.
  float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::kRad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
  float sqrMag = Dot(onNormal, onNormal);
  if (sqrMag < Mathf::kEpsilon) return zero();
  return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
  float sqrMag = Dot(planeNormal, planeNormal);
  if (sqrMag < Mathf::kEpsilon) return vector;
  return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
  return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
  float sqrMag = vector.sqrMagnitude();
  if (sqrMag <= maxLength * maxLength) return vector;
  return vector * (maxLength / std::sqrt(sqrMag));
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  float aMag = a.magnitude();
  float bMag = b.magnitude();
  // Without two directions there is no arc: fall back to a straight line.
  if (aMag < kEpsilon || bMag < kEpsilon) return LerpUnclamped(a, b, t);
  float length = aMag + (bMag - aMag) * t;
  Vector3 aDir = a / aMag;
  float cosine = Dot(aDir, b / bMag);
  if (cosine > 1.0f - kEpsilon) return LerpUnclamped(a, b, t);
  if (cosine < -1.0f + kEpsilon) {
    // Opposite directions: every great circle is shortest, so pick any perpendicular axis.
    return RotateAbout(aDir, AnyPerpendicular(aDir), Mathf::kPI * t) * length;
  }
  Vector3 axis = Cross(a, b).normalized();
  return RotateAbout(aDir, axis, std::acos(cosine) * t) * length;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  float currentMag = current.magnitude();
  float targetMag = target.magnitude();
  if (currentMag > kEpsilon && targetMag > kEpsilon) {
    Vector3 currentDir = current / currentMag;
    Vector3 targetDir = target / targetMag;
    float cosine = Dot(currentDir, targetDir);
    if (cosine > 1.0f - kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    float length = ClampedMove(currentMag, targetMag, maxMagnitudeDelta);
    if (cosine < -1.0f + kEpsilon) {
      float turn = Mathf::Min(maxRadiansDelta, Mathf::kPI);
      return RotateAbout(currentDir, AnyPerpendicular(currentDir), turn) * length;
    }
    float angle = std::acos(cosine);
    Vector3 axis = Cross(currentDir, targetDir).normalized();
    return RotateAbout(currentDir, axis, Mathf::Min(maxRadiansDelta, angle)) * length;
  }
  return MoveTowards(current, target, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  // Same spring as Mathf::SmoothDamp, but the speed limit applies to the vector as a whole so
  // that diagonal motion is not faster than motion along an axis.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float sqrMag = change.sqrMagnitude();
  if (sqrMag > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqrMag));
  target = current - change;
  Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Overshoot check: past the target means the step went beyond it, so land there and stop.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    currentVelocity = zero();
  }
  return output;
}

Vector3 Vector3::AnyPerpendicular(Vector3 v) {
  Vector3 n = v.normalized();
  if (n == zero()) return right();
  // Build the perpendicular from two components that cannot both be tiny (y, z when z dominates,
  // else x, y), so the normalising length stays well away from zero.
  if (Mathf::Abs(n.z) > 0.7071067811865475f) {
    float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
    return {0.0f, -n.z * k, n.y * k};
  }
  float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
  return {-n.y * k, n.x * k, 0.0f};
}

}  // namespace tw
