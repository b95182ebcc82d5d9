/*
 * Flips an on/off state on click, tells listeners about real changes, and brings the check graphic
 * into line at each LateUpdate.
 */
#include "platform/ui/Toggle.h"

#include "platform/runtime/Engine.h"

namespace tw {

TW_REGISTER_COMPONENT(Toggle);

void Toggle::SetIsOnWithoutNotify(bool on) { isOn = on; }

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  // Stored before the listeners run, so they read the new state.
  isOn = on;
  valueChanged_.ForEach([&](const auto& listener) { engine().Guard(this, "onValueChanged", [&] { listener(on); }); });
}

void Toggle::OnPointerClick(Vector2) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  if (GameObject* check = graphic.Get(); check && check->activeSelf() != isOn) check->SetActive(isOn);
}

}  // namespace tw
