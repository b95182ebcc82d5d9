#include "platform/ui/ScreenMetrics.h"

#include <algorithm>
#include <cstdio>

namespace tw {

void ScreenMetrics::SetSize(int width, int height) { Set(width, height, dpi_); }

void ScreenMetrics::SetDpi(float dpi) { Set(width_, height_, dpi); }

void ScreenMetrics::Set(int width, int height, float dpi) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_ && dpi == dpi_) return;
  width_ = width;
  height_ = height;
  dpi_ = dpi;
  // Taped only when it comes from outside a frame (the game's own resolution requests are not).
  InputTape::Entry taped(engine_.tape(), [this] { return Line(); });
}

std::string ScreenMetrics::Line() const {
  char text[64];
  std::snprintf(text, sizeof text, "screen %d %d %.9g", width_, height_, static_cast<double>(dpi_));
  return text;
}

}  // namespace tw
