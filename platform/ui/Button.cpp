#include "platform/ui/Button.h"

#include "platform/runtime/Engine.h"

namespace tw {

TW_REGISTER_COMPONENT(Button);

bool Button::Press() {
  if (!IsInteractable()) return false;
  Engine& eng = engine();
  // Copies: a call may change the button's events or destroy the button itself.
  std::vector<PersistentCall> calls = onClick;
  std::vector<std::function<void()>> listeners = listeners_;
  for (const PersistentCall& call : calls) call.Invoke(eng);
  for (const auto& listener : listeners) {
    eng.Guard(this, "onClick", [&] { listener(); });
  }
  return true;
}

void Button::OnPointerClick(Vector2) { Press(); }

}  // namespace tw
