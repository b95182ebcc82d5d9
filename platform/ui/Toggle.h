#pragma once
// An on/off switch: a click flips isOn; the check graphic is shown only while on.

#include <functional>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/Selectable.h"

namespace tw {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Ref<GameObject> graphic;  // the check mark, active while on

  // Sets the state and tells the listeners when it changed.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void AddListener(std::function<void(bool)> listener) { valueChanged_.AddListener(std::move(listener)); }
  [[nodiscard]] ScopedConnection Connect(std::function<void(bool)> listener) {
    return valueChanged_.Connect(std::move(listener));
  }
  void RemoveAllListeners() { valueChanged_.RemoveAllListeners(); }

  void OnPointerClick(Vector2 screenPoint) override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<Toggle>& t) {
    ReflectSelectable(t);
    t.Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic).Method("SetIsOn", &Toggle::SetIsOn);
  }

 private:
  Event<bool> valueChanged_;
};

}  // namespace tw
