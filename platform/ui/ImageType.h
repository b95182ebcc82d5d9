#pragma once
// How an Image fills its rect.

namespace tw {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

}  // namespace tw
