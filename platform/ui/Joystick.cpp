/*
 * Turns finger positions into a stick reading and passes it to two input axes and the knob. Press
 * and drag go through Track; release and disable write zero directly, so the axes are not left
 * deflected.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

TW_REGISTER_COMPONENT(Joystick);

void Joystick::OnPointerDown(Vector2 screenPoint) {
  Selectable::OnPointerDown(screenPoint);
  if (IsInteractable()) Track(screenPoint);
}

void Joystick::OnDrag(Vector2 screenPoint) {
  if (IsInteractable()) Track(screenPoint);
}

void Joystick::OnPointerUp(Vector2 screenPoint) {
  Selectable::OnPointerUp(screenPoint);
  // Not tied to IsInteractable, so a stick locked during a drag still returns to zero.
  Write(Vector2{});
}

void Joystick::OnDisable() {
  Selectable::OnDisable();
  // A stick already at rest writes nothing, leaving the axes as they are.
  if (value_.x != 0.0f || value_.y != 0.0f) Write(Vector2{});
}

void Joystick::Track(Vector2 screenPoint) {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine());
  const Rect r =
      RectTransform::RectOf(gameObject(), static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  // At least 1, so a pad with an empty rect does not divide by zero.
  const float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
  // Screen y grows downwards; the stick reads up as positive.
  Vector2 v{(screenPoint.x - r.center().x) / radius, (r.center().y - screenPoint.y) / radius};
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // An offset of (3, 4) radii has length 5 and becomes (0.6, 0.8), keeping its direction.
  if (length > 1.0f) v = Vector2{v.x / length, v.y / length};
  if (length < deadZone) v = Vector2{};
  Write(v);
}

void Joystick::Write(Vector2 v) {
  value_ = v;
  engine().input().SetAxis(horizontalAxis, v.x);
  engine().input().SetAxis(verticalAxis, v.y);
  if (RectTransform* k = knob.Get()) {
    // The knob travels within the pad: its anchored position in the pad's reference pixels.
    const RectTransform* pad = GetComponent<RectTransform>();
    const Vector2 size = pad ? pad->rectSize() : Vector2{100.0f, 100.0f};
    // A 200 by 200 pad lets the knob travel 70 reference pixels from the centre.
    const float reach = std::min(size.x, size.y) * 0.35f;
    k->anchoredPosition = Vector2{v.x * reach, v.y * reach};
  }
}

}  // namespace tw
