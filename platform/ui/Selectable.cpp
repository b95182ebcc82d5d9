/*
 * Keeps a pressed flag from pointer events and pushes the matching tint to the target graphic in
 * each LateUpdate.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/Graphic.h"

namespace tw {

TW_REGISTER_COMPONENT(Selectable);

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

void Selectable::OnPointerDown(Vector2) { pressed_ = IsInteractable(); }

void Selectable::OnPointerUp(Vector2) { pressed_ = false; }

Graphic* Selectable::ResolvedTarget() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

Color Selectable::StateColor() const {
  // Disabled wins over pressed, so a control switched off during a press shows disabledColor.
  if (!interactable) return disabledColor;
  if (pressed_) return pressedColor;
  return normalColor;
}

void Selectable::LateUpdate() {
  if (Graphic* g = ResolvedTarget()) g->SetTint(StateColor());
}

// Drops a held press and puts the tint back to white, so neither outlasts the disabling.
void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = ResolvedTarget()) g->SetTint(Color::white());
}

}  // namespace tw
