#pragma once
// A value between minValue and maxValue set by dragging along the control's rect. Draws its own
// track, fill and handle unless fillRect / handleRect name child elements to move instead.

#include <functional>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SliderDirection.h"

namespace tw {

class UIDrawList;

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;  // kept inside [minValue, maxValue], rounded when wholeNumbers
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;                   // stretched from the start to the value when set
  Ref<RectTransform> handleRect;                 // anchored at the value when set
  Color trackColor{0.15f, 0.18f, 0.22f, 0.85f};  // drawn when no fillRect is given
  Color fillColor{0.25f, 0.7f, 0.95f, 1.0f};

  // Sets the value (clamped, rounded) and tells the listeners when it changed.
  void SetValue(float v);
  // Sets the value without telling the listeners.
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  // Called with the new value after each change made by SetValue or a drag.
  void AddListener(std::function<void(float)> listener) { valueChanged_.AddListener(std::move(listener)); }
  [[nodiscard]] ScopedConnection Connect(std::function<void(float)> listener) {
    return valueChanged_.Connect(std::move(listener));
  }
  void RemoveAllListeners() { valueChanged_.RemoveAllListeners(); }

  void OnPointerDown(Vector2 screenPoint) override;
  void OnDrag(Vector2 screenPoint) override;
  void LateUpdate() override;
  // Draws track and fill when the slider has no child elements for them (called by the UI drawing).
  void DrawBuiltIn(UIDrawList& list, const Rect& rect) const;

  static void Reflect(TypeBuilder<Slider>& t) {
    ReflectSelectable(t);
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("trackColor", &Slider::trackColor)
        .Field("fillColor", &Slider::fillColor)
        .Method("SetValue", &Slider::SetValue);
  }

 private:
  float Constrain(float v) const;
  void ValueFromPoint(Vector2 screenPoint);
  Event<float> valueChanged_;
};

}  // namespace tw
