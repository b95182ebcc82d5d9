#pragma once
// The size of the surface the UI is laid out on, per engine. The window driver and screenshot
// renderer set it; headless runs keep the 1280 x 720 reference. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class ScreenMetrics final : public EngineService {
 public:
  explicit ScreenMetrics(Engine&) {}

  int width() const { return width_; }    // pixels
  int height() const { return height_; }  // pixels
  float dpi() const { return dpi_; }      // dots per inch as the display reports it
  // Sizes below one pixel are raised to one so layout never divides by zero.
  void SetSize(int width, int height);
  void SetDpi(float dpi) { dpi_ = dpi; }

  static ScreenMetrics& Of(Engine& engine) { return engine.GetService<ScreenMetrics>(); }

 private:
  int width_ = 1280;
  int height_ = 720;
  float dpi_ = 96.0f;
};

}  // namespace tw
