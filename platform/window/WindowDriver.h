#pragma once
// The real-time desktop driver: opens the SDL window with a GL 3.3 core (else GLES 3.0) context,
// runs engine.Frame(dt) in real time capped at Application::targetFrameRate (the display's rate
// when unset, and never above it with vsync on), sleeping between frames,
// feeds keyboard, mouse and touch to the engine and the UI, draws, and reports focus and
// minimising as application focus and pause. Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/window/WindowOptions.h"

namespace tw {

// Whether a display exists: DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts (it is left
// started for the window RunWindowed opens next, which would otherwise start it again).
bool WindowAvailable();

// Runs until quit is requested or the window closes. Returns 0, or 1 when no window or GL
// context could be made (logged).
int RunWindowed(Engine& engine, const WindowOptions& options);

}  // namespace tw
