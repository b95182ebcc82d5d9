/*
 * Computes tween values as pure functions: Evaluate picks a curve, and each curve scales its shape
 * by the distance from start to end. Only Spring clamps its progress, so callers of the others
 * must keep t within 0 to 1 themselves.
 */
#include "platform/animation/Ease.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float Ease::Evaluate(EaseType type, float start, float end, float t) {
  switch (type) {
    case EaseType::Linear:
      return Linear(start, end, t);
    case EaseType::Spring:
      return Spring(start, end, t);
    case EaseType::EaseOutBounce:
      return EaseOutBounce(start, end, t);
    case EaseType::EaseInOutSine:
      return EaseInOutSine(start, end, t);
    case EaseType::EaseOutQuad:
      return EaseOutQuad(start, end, t);
  }
  // Reached only by a value outside the enum.
  return Linear(start, end, t);
}

float Ease::Linear(float start, float end, float t) { return start + (end - start) * t; }

float Ease::Spring(float start, float end, float value) {
  // The clamp also keeps pow from getting a negative base, which would give NaN.
  value = std::clamp(value, 0.0f, 1.0f);
  value = (std::sin(value * kPi * (0.2f + 2.5f * value * value * value)) * std::pow(1.0f - value, 2.2f) + value) *
          (1.0f + (1.2f * (1.0f - value)));
  return start + (end - start) * value;
}

// Four parabolas, each later one dipping less below the end value. From 0 to 100 at 0.5, the
// second branch gives 7.5625 * 0.04545² + 0.75, or about 76.56.
float Ease::EaseOutBounce(float start, float end, float value) {
  end -= start;
  if (value < (1.0f / 2.75f)) return end * (7.5625f * value * value) + start;
  if (value < (2.0f / 2.75f)) {
    value -= (1.5f / 2.75f);
    return end * (7.5625f * value * value + 0.75f) + start;
  }
  if (value < (2.5f / 2.75f)) {
    value -= (2.25f / 2.75f);
    return end * (7.5625f * value * value + 0.9375f) + start;
  }
  value -= (2.625f / 2.75f);
  return end * (7.5625f * value * value + 0.984375f) + start;
}

float Ease::EaseInOutSine(float start, float end, float value) {
  end -= start;
  return -end * 0.5f * (std::cos(kPi * value) - 1.0f) + start;
}

// Fast at first, then slowing: halfway through, 75% of the distance is covered.
float Ease::EaseOutQuad(float start, float end, float value) {
  end -= start;
  return -end * value * (value - 2.0f) + start;
}

}  // namespace tw
