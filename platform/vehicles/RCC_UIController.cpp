#include "platform/vehicles/RCC_UIController.h"

#include <algorithm>

#include "platform/runtime/Time.h"

namespace tw {

void RCC_UIController::Reflect(TypeBuilder<RCC_UIController>& t) {
  t.Field("sensitivity", &RCC_UIController::sensitivity)
      .Field("gravity", &RCC_UIController::gravity)
      .Field("pressing", &RCC_UIController::pressing)
      .Field("input", &RCC_UIController::input);
  t.Method("OnPointerDown", &RCC_UIController::OnPointerDown).Method("OnPointerUp", &RCC_UIController::OnPointerUp);
}

void RCC_UIController::Update() {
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
