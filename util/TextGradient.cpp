#include "util/TextGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace tw {

TW_REGISTER_COMPONENT(TextGradient);

namespace {

uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f)); }

// One channel of EndColor + (StartColor - EndColor) * t, truncated to 8 bits as 8-bit colours are.
float Blend(float end, float start, float t) {
  const int e = ToByte(end);
  const int s = ToByte(start);
  const int value = static_cast<int>(static_cast<float>(e) + static_cast<float>(s - e) * t);
  return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f;
}

}  // namespace

void TextGradient::Reflect(TypeBuilder<TextGradient>& t) {
  t.Field("GradientType", &TextGradient::GradientType)
      .Field("Offset", &TextGradient::Offset)
      .Field("StartColor", &TextGradient::StartColor)
      .Field("EndColor", &TextGradient::EndColor);
}

void TextGradient::ModifyMesh(std::span<UIVertex> vertices) const {
  if (!isActiveAndEnabled() || vertices.empty()) return;
  const bool vertical = GradientType == Type::Vertical;
  // Screen y grows downwards, so "top" is the smallest y: the vertical coordinate is flipped to
  // make 1 the top edge, as the gradient is authored.
  auto coordinate = [vertical](const UIVertex& v) { return vertical ? -v.position.y : v.position.x; };
  float lowest = coordinate(vertices.front());
  float highest = lowest;
  for (const UIVertex& v : vertices) {
    lowest = std::min(lowest, coordinate(v));
    highest = std::max(highest, coordinate(v));
  }
  const float span = highest - lowest;
  for (UIVertex& v : vertices) {
    // A flat mesh has no extent to spread the gradient over; it takes the full StartColor.
    const float t = span > 0.0f ? Mathf::Clamp01((coordinate(v) - lowest) / span - Offset) : 1.0f;
    v.color = Color(Blend(EndColor.r, StartColor.r, t), Blend(EndColor.g, StartColor.g, t),
                    Blend(EndColor.b, StartColor.b, t), Blend(EndColor.a, StartColor.a, t));
  }
}

}  // namespace tw
