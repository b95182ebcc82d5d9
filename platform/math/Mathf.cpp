#include "platform/math/Mathf.h"

#include <climits>

namespace tw::Mathf {
namespace {

// Converting a float outside the int range (or NaN) to int is undefined behaviour, so saturate.
// f is already integral here.
int SaturateToInt(float f) {
  if (std::isnan(f)) return 0;
  // 2^31 is exactly representable; INT_MAX is not, so compare against the power of two.
  if (f >= 2147483648.0f) return INT_MAX;
  if (f < -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}

}  // namespace

bool Approximately(float a, float b) { return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), kEpsilon * 8.0f); }

float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // The clamp absorbs rounding: t - floor(t / length) * length can land a hair outside [0, length].
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Unwrap the target next to current so that MoveTowards travels the short way round.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // A paused or reversed clock must not move anything nor poison the velocity with 0 / 0.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  // Cheap Pade-style approximation of exp(-omega * dt), accurate for the usual frame steps.
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot: if the step carried past the target, land on it and stop.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = 0.0f;
  }
  return output;
}

float Round(float f) {
  // Explicit half-to-even so the result does not depend on the FPU rounding mode.
  float lower = std::floor(f);
  float diff = f - lower;
  if (diff < 0.5f) return lower;
  if (diff > 0.5f) return lower + 1.0f;
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int RoundToInt(float f) { return SaturateToInt(Round(f)); }

int FloorToInt(float f) { return SaturateToInt(std::floor(f)); }

int CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }

}  // namespace tw::Mathf
