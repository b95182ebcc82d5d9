#pragma once
// The tween curves (the Robert Penner / iTween set the game uses).

namespace tw {

enum class EaseType { Linear = 0, Spring = 1, EaseOutBounce = 2, EaseInOutSine = 3, EaseOutQuad = 4 };

}  // namespace tw
