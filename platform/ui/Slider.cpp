/*
 * Turns pointer positions into a value, and the value back into positions for the track, fill and
 * handle. A press or drag goes through ValueFromPoint to SetValue, which constrains the value and
 * tells the listeners if it differs. LateUpdate constrains the field again and moves the child
 * elements, while DrawBuiltIn paints from the same normalizedValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TextureLibrary.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

TW_REGISTER_COMPONENT(Slider);

namespace {
Color Tinted(Color c, Color tint) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

// Accepts bounds given in either order: with minValue 10 and maxValue 0, 12 becomes 10. NaN is
// replaced first because std::clamp would let it through.
float Slider::Constrain(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValueWithoutNotify(float v) { value = Constrain(v); }

void Slider::SetValue(float v) {
  float next = Constrain(v);
  if (next == value) return;
  // Stored before the listeners run, so one that reads the slider sees the new value.
  value = next;
  valueChanged_.ForEach([&](const auto& listener) { engine().Guard(this, "onValueChanged", [&] { listener(next); }); });
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. Swapped bounds still work: from 10 to 0, a value of 7.5
  // gives 0.25.
  if (maxValue == minValue) return 0.0f;
  return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::ValueFromPoint(Vector2 p) {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine());
  Rect r = RectTransform::RectOf(gameObject(), static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  float t = 0.0f;
  // Screen y grows downwards, so the vertical case measures up from yMax. With x 100 and width
  // 200, a point at 150 gives 0.25, or 0.75 once reversed.
  if (Horizontal(direction)) t = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
  else t = r.height > 0.0f ? (r.yMax() - p.y) / r.height : 0.0f;
  t = Mathf::Clamp01(t);
  if (Reversed(direction)) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(Vector2 screenPoint) {
  // The base call records the press for the tint; the value then jumps to the pressed point.
  Selectable::OnPointerDown(screenPoint);
  if (IsInteractable()) ValueFromPoint(screenPoint);
}

void Slider::OnDrag(Vector2 screenPoint) {
  if (IsInteractable()) ValueFromPoint(screenPoint);
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Catches direct writes to the field or its bounds; listeners are not told of this correction.
  value = Constrain(value);
  float t = normalizedValue();
  int axis = Horizontal(direction) ? 0 : 1;
  bool reversed = Reversed(direction);
  // Screen-down directions still use y-up anchors: TopToBottom fills from anchor 1 downwards.
  if (RectTransform* fill = fillRect.Get()) {
    // Only the slider's own axis is written. At t 0.25 a reversed fill spans anchors 0.75 to 1.
    fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : t;
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
  }
}

void Slider::DrawBuiltIn(UIDrawList& list, const Rect& r) const {
  Color tint = Color::white();
  // Uses the tint LateUpdate gave the graphic; without a graphic the state colour is taken
  // directly.
  if (const Graphic* g = ResolvedTarget()) tint = g->tint();
  else tint = StateColor();
  auto rounded = TextureLibrary::Of(engine()).Find("rounded");
  float t = normalizedValue();
  bool horizontal = Horizontal(direction);
  float thickness = horizontal ? r.height * 0.4f : r.width * 0.4f;
  Rect track = horizontal ? Rect{r.x, r.center().y - thickness * 0.5f, r.width, thickness}
                          : Rect{r.center().x - thickness * 0.5f, r.y, thickness, r.height};
  list.AddQuad(track, Tinted(trackColor, tint), rounded);
  // A range across zero (a lever: astern to ahead, port to starboard) fills from its zero outwards,
  // so a lever at rest shows no fill; other ranges fill from their minimum.
  const float from = minValue < 0.0f && maxValue > 0.0f ? -minValue / (maxValue - minValue) : 0.0f;
  // For a range of -1 to 3, zero lies at 0.25: value 0 gives an empty fill, and value -1 fills
  // from 0 to 0.25.
  const float lo = std::min(from, t), hi = std::max(from, t);
  // Distances along the track in the direction it fills, turned into screen offsets.
  const bool fromFarEnd = horizontal ? Reversed(direction) : !Reversed(direction);
  Rect fill = track;
  // From the far end, the near edge of the fill is set by hi: a 200 pixel track filled from 0 to
  // 0.25 starts at offset 150 and is 50 wide.
  if (horizontal) {
    fill.width = track.width * (hi - lo);
    fill.x = fromFarEnd ? track.xMax() - track.width * hi : track.x + track.width * lo;
  } else {
    fill.height = track.height * (hi - lo);
    fill.y = fromFarEnd ? track.yMax() - track.height * hi : track.y + track.height * lo;
  }
  if (fill.width > 0.0f && fill.height > 0.0f) list.AddQuad(fill, Tinted(fillColor, tint), rounded);
  if (!handleRect) {
    float d = (horizontal ? r.height : r.width) * 0.9f;
    // The knob sits at the value's end of the track, wherever the fill starts.
    const float along = horizontal ? track.width * t : track.height * t;
    Vector2 c = horizontal ? Vector2{fromFarEnd ? track.xMax() - along : track.x + along, r.center().y}
                           : Vector2{r.center().x, fromFarEnd ? track.yMax() - along : track.y + along};
    list.AddQuad(Rect{c.x - d * 0.5f, c.y - d * 0.5f, d, d}, Tinted(Color::white(), tint),
                 TextureLibrary::Of(engine()).Find("circle"));
  }
}

}  // namespace tw
