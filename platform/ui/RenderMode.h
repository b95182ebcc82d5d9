#pragma once
// How a canvas is placed: only screen-space overlay is drawn; the others are accepted in data and drawn as overlay.

namespace tw {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

}  // namespace tw
