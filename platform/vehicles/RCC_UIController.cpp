#include "platform/vehicles/RCC_UIController.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/runtime/Time.h"

namespace tw {

void RCC_UIController::Reflect(TypeBuilder<RCC_UIController>& t) {
  t.Field("sensitivity", &RCC_UIController::sensitivity)
      .Field("gravity", &RCC_UIController::gravity)
      .Field("pressing", &RCC_UIController::pressing)
      .Field("input", &RCC_UIController::input)
      .Field("mainSlider", &RCC_UIController::mainSlider)
      .Field("value", &RCC_UIController::value);
  t.Method("OnPointerDown", &RCC_UIController::OnPointerDown).Method("OnPointerUp", &RCC_UIController::OnPointerUp);
  t.Method("OnPress", &RCC_UIController::OnPress)
      .Method("getValue", &RCC_UIController::getValue)
      .Method("sliderValue", &RCC_UIController::sliderValue)
      .Method("sliderSpring", &RCC_UIController::sliderSpring);
}

Component* RCC_UIController::Lever() const {
  // The UI library is not a dependency of the vehicle package; the Slider is reached through
  // its registered type so the lever works wherever the UI is linked.
  if (!mainSlider) return nullptr;
  const TypeInfo* sliderType = TypeRegistry::Get().Find("Slider");
  Component* slider = sliderType ? mainSlider->GetComponent(*sliderType) : nullptr;
  if (!slider) Log::Error("RCC_UIController: lever '" + mainSlider->name() + "' has no Slider");
  return slider;
}

float RCC_UIController::getValue() {
  Component* slider = Lever();
  const TypeInfo* sliderType = TypeRegistry::Get().Find("Slider");
  const FieldInfo* field = sliderType ? sliderType->FindField("value") : nullptr;
  if (slider && field) value = field->get(*slider).get<float>();
  return value;
}

void RCC_UIController::sliderValue() {
  const float v = getValue();
  const float dt = Time::FixedDeltaTime();
  // Compared as the slider holds it, so a lever resting exactly on 0.2 is in the dead zone.
  if (v > 0.2f && v <= 1.0f) {
    input += dt * sensitivity;
  } else if (v >= -1.0f && v < -0.2f) {
    input -= dt * gravity;
  } else {
    input = 0.0f;
  }
  input = std::clamp(input, -1.0f, 1.0f);
}

void RCC_UIController::sliderSpring() {
  if (pressing) return;
  Component* slider = Lever();
  const TypeInfo* sliderType = TypeRegistry::Get().Find("Slider");
  const FieldInfo* field = sliderType ? sliderType->FindField("value") : nullptr;
  const MethodInfo* set = sliderType ? sliderType->FindMethod("SetValue", 1) : nullptr;
  if (!slider || !field || !set || value == 0.0f) return;
  const float current = field->get(*slider).get<float>();
  // Both signs move back towards the middle: adding a negative value would push the lever further
  // down instead of springing it back.
  set->invoke(*slider, {Json(current - value)});
}

void RCC_UIController::FixedUpdate() {
  if (mainSlider) sliderValue();
}

void RCC_UIController::Update() {
  if (mainSlider) return;
  float dt = Time::DeltaTime();
  input = pressing ? input + sensitivity * dt : input - gravity * dt;
  input = std::clamp(input, 0.0f, 1.0f);
}

void RCC_UIController::OnDisable() {
  // A hidden button cannot be held.
  pressing = false;
  input = 0.0f;
}

TW_REGISTER_COMPONENT(RCC_UIController);

}  // namespace tw
