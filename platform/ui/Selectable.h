#pragma once
// Base of the interactive controls: the interactable switch, the colour tints of the normal,
// pressed and disabled looks (applied to the target graphic each frame), and pointer hooks the
// EventSystem calls.

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Graphic.h"

namespace tw {

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // tinted by the state; the Graphic on this object when none
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Whether the control accepts input now: interactable, enabled and its object active.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  // --- pointer events (screen pixels, top-left origin), called by the EventSystem ---
  virtual void OnPointerDown(Vector2 screenPoint);
  virtual void OnPointerUp(Vector2 screenPoint);
  // The pointer went up over the control it went down on.
  virtual void OnPointerClick(Vector2 screenPoint) { (void)screenPoint; }
  // The pointer moved while held after going down on this control.
  virtual void OnDrag(Vector2 screenPoint) { (void)screenPoint; }
  // The pointer went down elsewhere after this control took focus.
  virtual void OnDeselect() {}

  // Applies the look of the current state to the target graphic.
  void LateUpdate() override;
  void OnDisable() override;

  // Lists the fields every control has; subclasses call it from their own Reflect.
  template <class T>
  static void ReflectSelectable(TypeBuilder<T>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
  }
  static void Reflect(TypeBuilder<Selectable>& t) { ReflectSelectable(t); }

 protected:
  Graphic* ResolvedTarget() const;
  // The tint the current state asks for.
  Color StateColor() const;

 private:
  bool pressed_ = false;
};

}  // namespace tw
