#pragma once
// Per-engine device facts and requests the window driver reads and fills: frame cap, sleep
// timeout, quality level, resolution requests and the world's render scale, the graphics memory
// the window found. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class DeviceState final : public EngineService {
 public:
  explicit DeviceState(Engine&) {}

  int targetFrameRate = -1;          // frames per second; -1 lets the driver use the display's rate (60 here)
  int sleepTimeout = -2;             // seconds; -1 never sleep, -2 the system setting (the desktop has no sleep)
  int qualityLevel = 2;              // index into QualitySettings::names()
  int graphicsMemoryMB = 0;          // what the window found (driver figure, else machine memory); 0 none
  bool resolutionRequested = false;  // SetResolution was called; the driver resizes and clears it
  int requestedWidth = 0, requestedHeight = 0;
  bool requestedFullScreen = false;
  // How finely a window draws the world against its own size (0..1]: a resolution request scales
  // the render target, not the window, so the UI stays sharp at the window's size.
  float resolutionScale = 1.0f;

  static DeviceState& Of(Engine& engine) { return engine.GetService<DeviceState>(); }
};

}  // namespace tw
