#pragma once
// A control that reports the press and the release separately, for buttons held down (the drive
// pedals and the helm): the pointer-down calls run when the pointer goes down on it, the
// pointer-up calls when that pointer goes up again, wherever it is by then. A held control that
// is switched off or hidden counts as released, so nothing it drives stays pressed.

#include <vector>

#include "platform/ui/PersistentCall.h"
#include "platform/ui/Selectable.h"

namespace tw {

class EventTrigger : public Selectable {
 public:
  std::vector<PersistentCall> onPointerDown;  // run in order on the press
  std::vector<PersistentCall> onPointerUp;    // run in order on the release of a press

  // Whether a press is being held (the pointer-up calls are still to come).
  bool held() const { return held_; }

  // The press and the release without a pointer, as automation and the keyboard use them.
  // Press is refused (false) when the control is not interactable; Release (false) when not held.
  bool Press();
  bool Release();

  void OnPointerDown(Vector2 screenPoint) override;
  void OnPointerUp(Vector2 screenPoint) override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<EventTrigger>& t) {
    ReflectSelectable(t);
    t.Field("onPointerDown", &EventTrigger::onPointerDown)
        .Field("onPointerUp", &EventTrigger::onPointerUp)
        .Method("Press", &EventTrigger::Press)
        .Method("Release", &EventTrigger::Release);
  }

 private:
  void Run(const std::vector<PersistentCall>& calls);
  bool held_ = false;
};

}  // namespace tw
