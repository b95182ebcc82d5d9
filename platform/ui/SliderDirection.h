#pragma once
// Which way a Slider's value grows on screen.

namespace tw {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

}  // namespace tw
