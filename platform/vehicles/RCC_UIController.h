#pragma once
// An on-screen driving button (gas, brake, left, right, handbrake, boost): while pressed its
// `input` rises by `sensitivity` per second, when released it falls by `gravity` per second,
// always within 0..1. The UI calls OnPointerDown / OnPointerUp by name.
// With `mainSlider` set the control is a lever instead: every physics step, pushed beyond the dead
// zone (-0.2..0.2, bounds included) it ramps `input` up by `sensitivity` or down by `gravity` per
// second within -1..1; back in the dead zone `input` drops to 0 at once.

#include "platform/runtime/Engine.h"

namespace tw {

class RCC_UIController : public Component {
 public:
  float sensitivity = 5.0f;  // per second while pressed
  float gravity = 5.0f;      // per second after release
  bool pressing = false;
  float input = 0.0f;          // 0..1 as a button, -1..1 as a lever
  Ref<GameObject> mainSlider;  // the object with the lever's Slider (-1..1); none makes a button
  float value = 0.0f;          // last lever value read through getValue

  static void Reflect(TypeBuilder<RCC_UIController>& t);
  void OnPointerDown() { pressing = true; }
  void OnPointerUp() { pressing = false; }
  // Pointer state from the lever's own press events.
  void OnPress(bool isPressed) { pressing = isPressed; }
  // Reads the lever into `value` and returns it (0 without a lever).
  float getValue();
  // The lever's per-step rule (dt = the physics step); run by FixedUpdate, also callable.
  void sliderValue();
  // Moves the released lever back towards the middle by the last value read (either sign);
  // bindable in scenes.
  void sliderSpring();
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  // The lever's Slider component (found by its registered type), or nullptr.
  Component* Lever() const;
};

}  // namespace tw
