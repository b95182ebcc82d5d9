#pragma once
// An on-screen stick: pressed and dragged inside its round pad it writes the offset of the finger
// from the pad's centre (-1..1 on each axis, up positive, a small dead zone at the centre) to two
// virtual axes ("Horizontal" and "Vertical" unless told otherwise) and moves its knob (`knob`)
// there; let go, switched off or hidden it writes 0 to both and centres the knob. The keyboard's
// arrows and WASD add to the same axes, so either drives what reads them. Main thread only.

#include <string>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace tw {

class Joystick : public Selectable {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  Ref<RectTransform> knob;  // moved with the finger; none draws the pad alone
  float deadZone = 0.1f;    // share of the radius that reads as 0

  // The stick's reading now, each axis -1..1 (x right, y up).
  Vector2 value() const { return value_; }

  void OnPointerDown(Vector2 screenPoint) override;
  void OnDrag(Vector2 screenPoint) override;
  void OnPointerUp(Vector2 screenPoint) override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Joystick>& t) {
    ReflectSelectable(t);
    t.Field("horizontalAxis", &Joystick::horizontalAxis)
        .Field("verticalAxis", &Joystick::verticalAxis)
        .Field("knob", &Joystick::knob)
        .Field("deadZone", &Joystick::deadZone);
  }

 private:
  void Track(Vector2 screenPoint);
  void Write(Vector2 v);
  Vector2 value_{};
};

}  // namespace tw
