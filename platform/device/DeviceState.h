#pragma once
// Per-engine device facts and requests the window driver reads and fills: frame cap, sleep
// timeout, quality level, resolution requests, the driver-reported graphics memory. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class DeviceState final : public EngineService {
 public:
  explicit DeviceState(Engine&) {}

  int targetFrameRate = -1;          // frames per second; -1 lets the driver use the display's rate (60 here)
  int sleepTimeout = -2;             // seconds; -1 never sleep, -2 the system setting (the desktop has no sleep)
  int qualityLevel = 2;              // index into QualitySettings::names()
  int graphicsMemoryMB = 0;          // as the GL driver reports it, 0 when it does not
  bool resolutionRequested = false;  // SetResolution was called; the driver resizes and clears it
  int requestedWidth = 0, requestedHeight = 0;
  bool requestedFullScreen = false;

  static DeviceState& Of(Engine& engine) { return engine.GetService<DeviceState>(); }
};

}  // namespace tw
