#pragma once
// Turns the engine's canvases into a UIDrawList for a screen size: every active graphic in draw
// order, the built-in looks of sliders and input fields, and overlays (debug text, toasts) that
// platform code appends after. Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

class UIPainter {
 public:
  // Rebuilds `list` for a screen of the given size (pixels).
  static void Paint(Engine& engine, int screenWidth, int screenHeight, UIDrawList& list);
};

}  // namespace tw
