#pragma once
// How a tween runs: its curve, a start delay, a completion callback and whether it ignores the
// time scale (runs on unscaled time, e.g. in a paused menu).

#include <functional>

#include "platform/animation/EaseType.h"

namespace tw {

struct TweenOptions {
  EaseType ease = EaseType::Linear;
  float delay = 0.0f;                // seconds before the tween starts (and reads its start value)
  std::function<void()> onComplete;  // runs once, on the main thread, after the last value is set
  bool ignoreTimeScale = false;
};

}  // namespace tw
