#pragma once
// A pressable control: persistent calls from scene data and listeners added by code, run on
// Press() — by a click (pointer down and up on the button) or by automation's `click`.

#include <functional>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/Selectable.h"

namespace tw {

class Button : public Selectable {
 public:
  std::vector<PersistentCall> onClick;  // run in order, then the listeners

  // Adds a listener run after the persistent calls on every press.
  void AddListener(std::function<void()> listener) { clicked_.AddListener(std::move(listener)); }
  // The same for as long as the returned connection is held.
  [[nodiscard]] ScopedConnection Connect(std::function<void()> listener) {
    return clicked_.Connect(std::move(listener));
  }
  void RemoveAllListeners() { clicked_.RemoveAllListeners(); }
  size_t listenerCount() const { return clicked_.listenerCount(); }

  // Runs the calls and listeners; refused (false) when the button is not interactable, disabled
  // or its object is inactive. Each call and listener runs in the engine's guard.
  bool Press();

  using Selectable::OnPointerDown;
  using Selectable::OnPointerUp;
  void OnPointerDown() { Selectable::OnPointerDown({}); }
  void OnPointerUp() { Selectable::OnPointerUp({}); }
  void OnPointerClick(Vector2 screenPoint) override;

  static void Reflect(TypeBuilder<Button>& t) {
    ReflectSelectable(t);
    t.Field("onClick", &Button::onClick).Method("Press", &Button::Press);
  }

 private:
  Event<> clicked_;
};

}  // namespace tw
