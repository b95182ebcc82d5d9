#pragma once
// Evaluates a tween curve: the value between start and end at progress t (0..1).

#include "platform/animation/EaseType.h"

namespace tw {

class Ease {
 public:
  static float Evaluate(EaseType type, float start, float end, float t);
  static float Linear(float start, float end, float t);
  // Overshoots and settles; iTween's spring.
  static float Spring(float start, float end, float t);
  static float EaseOutBounce(float start, float end, float t);
  static float EaseInOutSine(float start, float end, float t);
  static float EaseOutQuad(float start, float end, float t);
};

}  // namespace tw
