#include "platform/ui/EventTrigger.h"

#include "platform/runtime/Engine.h"

namespace tw {

TW_REGISTER_COMPONENT(EventTrigger);

void EventTrigger::Run(const std::vector<PersistentCall>& calls) {
  // A copy: a call may change this control's events or destroy it.
  std::vector<PersistentCall> copy = calls;
  Engine& eng = engine();
  for (const PersistentCall& call : copy) call.Invoke(eng);
}

bool EventTrigger::Press() {
  if (!IsInteractable()) return false;
  // A second press without a release (two pointers) changes nothing the first did not.
  if (held_) return true;
  held_ = true;
  Run(onPointerDown);
  return true;
}

bool EventTrigger::Release() {
  if (!held_) return false;
  held_ = false;
  Run(onPointerUp);
  return true;
}

void EventTrigger::OnPointerDown(Vector2 screenPoint) {
  Selectable::OnPointerDown(screenPoint);
  Press();
}

void EventTrigger::OnPointerUp(Vector2 screenPoint) {
  Selectable::OnPointerUp(screenPoint);
  Release();
}

void EventTrigger::OnDisable() {
  Selectable::OnDisable();
  Release();
}

}  // namespace tw
