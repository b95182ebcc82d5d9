#pragma once
// Turns SDL events into engine input, UI pointer events and text entry. Used by the window
// driver; the SDL event type stays inside the .cpp (passed as an opaque pointer).

#include "platform/runtime/Engine.h"

namespace tw {

class SdlInput {
 public:
  // `pixelScale` converts window coordinates to drawable pixels (HiDPI). Returns true when the
  // event was consumed.
  static bool Handle(Engine& engine, const void* sdlEvent, float pixelScale, int drawableWidth, int drawableHeight);
};

}  // namespace tw
