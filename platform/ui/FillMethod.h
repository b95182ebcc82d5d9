#pragma once
// Which way a Filled image grows with fillAmount. Origins: Horizontal 0 left / 1 right;
// Vertical 0 bottom / 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left (clockwise sweep).

namespace tw {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

}  // namespace tw
