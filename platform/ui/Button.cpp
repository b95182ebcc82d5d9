#include "platform/ui/Button.h"

#include "platform/runtime/Engine.h"

namespace tw {

TW_REGISTER_COMPONENT(Button);

bool Button::Press() {
  if (!IsInteractable()) return false;
  Engine& eng = engine();
  // Copies: a call may change the button's events or destroy the button itself.
  std::vector<PersistentCall> calls = onClick;
  for (const PersistentCall& call : calls) call.Invoke(eng);
  clicked_.ForEach([&](const auto& listener) { eng.Guard(this, "onClick", [&] { listener(); }); });
  return true;
}

void Button::OnPointerClick(Vector2) { Press(); }

}  // namespace tw
