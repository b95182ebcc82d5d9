#pragma once
// Scalar helpers shared by the whole game: clamping, interpolation, angle wrapping and damping.
// Angles are in degrees unless a name says radians. Pure functions, safe from any thread.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tw::Mathf {

// Pi as a float.
inline constexpr float kPI = 3.14159265358979f;
// Multiply degrees by this to get radians.
inline constexpr float kDeg2Rad = kPI / 180.0f;
// Multiply radians by this to get degrees.
inline constexpr float kRad2Deg = 180.0f / kPI;
// Smallest positive float (the denormal 1.4e-45), the tolerance floor used by Approximately.
inline constexpr float kEpsilon = 1.401298e-45f;
// Positive infinity, e.g. "no limit" for SmoothDamp's maxSpeed.
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Negative infinity.
inline constexpr float kNegativeInfinity = -std::numeric_limits<float>::infinity();

// a + b held within int32's range instead of wrapping: counters a player can grow (coins, catches,
// sessions) stop at the maximum rather than turn negative.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + int64_t{b};
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}
// a - b held within int32's range.
constexpr int32_t SaturatingSub(int32_t a, int32_t b) {
  const int64_t difference = int64_t{a} - int64_t{b};
  if (difference > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (difference < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(difference);
}

// Smaller of two floats.
constexpr float Min(float a, float b) { return a < b ? a : b; }
// Smaller of two ints.
constexpr int Min(int a, int b) { return a < b ? a : b; }
// Larger of two floats.
constexpr float Max(float a, float b) { return a > b ? a : b; }
// Larger of two ints.
constexpr int Max(int a, int b) { return a > b ? a : b; }
// Absolute value of a float.
constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
// Absolute value of an int.
constexpr int Abs(int v) { return v < 0 ? -v : v; }

// value limited to [min, max]; min wins when min > max.
constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
// value limited to [min, max]; min wins when min > max.
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
// value limited to [0, 1].
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// a..b at t, t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// a..b at t, t used as given (extrapolates outside [0, 1]).
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b as a fraction in [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

// 1 for f >= 0 (including 0), -1 otherwise.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// current moved towards target by at most maxDelta (a negative maxDelta moves away).
constexpr float MoveTowards(float current, float target, float maxDelta) {
  return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

// Whether two floats are equal within a relative tolerance of 1e-6 (absolute floor 8 * kEpsilon).
bool Approximately(float a, float b);

// t wrapped into [0, length] (t - floor(t / length) * length); 0 when length is 0.
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates angles in degrees along the shortest way round; t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
// MoveTowards for angles in degrees, going the shortest way round.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Hermite ease between from and to; t clamped to [0, 1].
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target. currentVelocity (units per second) is carried between
// calls; smoothTime is roughly the seconds to reach the target; maxSpeed caps the speed
// (kInfinity for none); deltaTime in seconds. A deltaTime <= 0 returns current unchanged.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// f rounded to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float Round(float f);
// Round as an int; NaN gives 0 and values outside the int range saturate.
int RoundToInt(float f);
// floor as an int; NaN gives 0 and values outside the int range saturate.
int FloorToInt(float f);
// ceil as an int; NaN gives 0 and values outside the int range saturate.
int CeilToInt(float f);

// Largest integer <= f, as a float.
inline float Floor(float f) { return std::floor(f); }
// Smallest integer >= f, as a float.
inline float Ceil(float f) { return std::ceil(f); }
// Square root.
inline float Sqrt(float f) { return std::sqrt(f); }
// f raised to p.
inline float Pow(float f, float p) { return std::pow(f, p); }
// e raised to f.
inline float Exp(float f) { return std::exp(f); }
// Natural logarithm.
inline float Log(float f) { return std::log(f); }
// Sine of an angle in radians.
inline float Sin(float radians) { return std::sin(radians); }
// Cosine of an angle in radians.
inline float Cos(float radians) { return std::cos(radians); }
// Tangent of an angle in radians.
inline float Tan(float radians) { return std::tan(radians); }
// Arc sine in radians.
inline float Asin(float f) { return std::asin(f); }
// Arc cosine in radians.
inline float Acos(float f) { return std::acos(f); }
// Arc tangent in radians.
inline float Atan(float f) { return std::atan(f); }
// Angle in radians of the point (x, y), argument order as std::atan2 (y first).
inline float Atan2(float y, float x) { return std::atan2(y, x); }

}  // namespace tw::Mathf
