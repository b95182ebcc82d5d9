#pragma once
// The size of the surface the UI is laid out on, per engine. The window driver and screenshot
// renderer set it; headless runs keep the 1280 x 720 reference unless given another size. What
// the window (or the command line) sets from outside is an input of the run: taped as
// "screen <width> <height> <dpi>" whenever it changes, so a replay lays the UI out as the
// recording did and its pointer events land where they did. Main thread only.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class ScreenMetrics final : public EngineService {
 public:
  explicit ScreenMetrics(Engine& engine) : engine_(engine) {}

  int width() const { return width_; }    // pixels
  int height() const { return height_; }  // pixels
  float dpi() const { return dpi_; }      // dots per inch as the display reports it
  // Sizes below one pixel are raised to one so layout never divides by zero.
  void SetSize(int width, int height);
  void SetDpi(float dpi);
  // Size and density at once, as a display reports them (one taped line when either changed).
  void Set(int width, int height, float dpi);
  // The taped form of the current metrics: "screen <width> <height> <dpi>".
  std::string Line() const;

  static ScreenMetrics& Of(Engine& engine) { return engine.GetService<ScreenMetrics>(); }

 private:
  Engine& engine_;
  int width_ = 1280;
  int height_ = 720;
  float dpi_ = 96.0f;
};

}  // namespace tw
