#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

TW_REGISTER_COMPONENT(Canvas);

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
  // Blending in log space keeps the scale symmetric: a screen twice as wide and half as tall
  // as the reference scales by exactly 1 at a match of 0.5.
  float refW = referenceResolution.x > 0.0f ? referenceResolution.x : 1280.0f;
  float refH = referenceResolution.y > 0.0f ? referenceResolution.y : 720.0f;
  float logW = std::log2(std::max(screenWidth, 1.0f) / refW);
  float logH = std::log2(std::max(screenHeight, 1.0f) / refH);
  float match = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine());
  return ScaleFactor(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

Rect Canvas::ScreenRect() const {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine());
  return Rect{0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

}  // namespace tw
