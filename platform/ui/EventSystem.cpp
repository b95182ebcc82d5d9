/*
 * Turns pointer, text and editing input into calls on UI controls. A press hit-tests the point and
 * remembers the control it finds for that pointer; moves go to that remembered control without a
 * new hit test, and the release forgets it before testing the point again to decide on a click.
 * Typed text and editing keys go to the focused field instead. Controls are kept as handles
 * because the handlers run here may destroy them.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIHitTest.h"

namespace tw {

namespace {
// Events bubble from the hit object up to the nearest control, as a press on a button's label
// presses the button.
Selectable* ControlAt(Engine& engine, Vector2 p, bool* overUI) {
  GameObject* hit = UIHitTestObject(engine, p);
  if (overUI) *overUI = hit != nullptr;
  return hit ? hit->GetComponentInParent<Selectable>() : nullptr;
}

// Every control on the object the pointer went down on hears the press, in component order (a
// lever's Slider and the EventTrigger that springs it back); handles, as a handler may remove one.
std::vector<Ref<Selectable>> ControlsBeside(Selectable& control) {
  std::vector<Ref<Selectable>> all;
  for (Selectable* s : control.gameObject().GetComponents<Selectable>()) all.emplace_back(s);
  return all;
}
// "pointer down 640 360 0": a pointer event as the tape writes it.
std::string PointerLine(const char* what, Vector2 p, int pointer) {
  char line[96];
  // Nine significant digits are enough for a float to read back as exactly the same value.
  std::snprintf(line, sizeof line, "pointer %s %.9g %.9g %d", what, p.x, p.y, pointer);
  return line;
}
}  // namespace

void EventSystem::PointerDown(Vector2 p, int pointer) {
  InputTape::Entry taped(engine_.tape(), [&] { return PointerLine("down", p, pointer); });
  if (!Valid(pointer)) return;
  // Updated before any handler runs, so a handler that reads the engine's input sees this event.
  engine_.input().SetPointer(p, true);
  Selectable* control = ControlAt(engine_, p, &pointerOverUI_);
  // Pressing anything but the focused field, empty space included, ends its focus before the new
  // press is delivered.
  if (InputField* field = focused_.Get(); field && field != control) {
    engine_.Guard(field, "OnDeselect", [&] { field->OnDeselect(); });
    focused_.Reset();
  }
  // A press on nothing stores null, which also replaces whatever this pointer held before.
  pressed_[pointer] = control;
  if (!control) return;
  for (const Ref<Selectable>& ref : ControlsBeside(*control)) {
    if (Selectable* c = ref.Get()) engine_.Guard(c, "OnPointerDown", [&] { c->OnPointerDown(p); });
  }
}

void EventSystem::PointerMove(Vector2 p, int pointer) {
  InputTape::Entry taped(engine_.tape(), [&] { return PointerLine("move", p, pointer); });
  if (!Valid(pointer)) return;
  engine_.input().SetPointer(p, engine_.input().pointerDown());
  if (Selectable* control = pressed_[pointer].Get()) {
    // Unlike the press and release, a drag goes only to the control that was found, not to the
    // others on its object.
    engine_.Guard(control, "OnDrag", [&] { control->OnDrag(p); });
  }
}

void EventSystem::PointerUp(Vector2 p, int pointer) {
  InputTape::Entry taped(engine_.tape(), [&] { return PointerLine("up", p, pointer); });
  if (!Valid(pointer)) return;
  Selectable* control = pressed_[pointer].Get();
  // Cleared before the count below, so this pointer no longer counts as held: with 0 and 1 both
  // holding controls, lifting 1 still reports the pointer as down.
  pressed_[pointer].Reset();
  const bool anyHeld = std::any_of(pressed_.begin(), pressed_.end(), [](const Ref<Selectable>& r) { return r.Get(); });
  engine_.input().SetPointer(p, anyHeld);
  if (!control) return;
  // Collected before the release handlers run, so the click pass goes through the same list.
  const std::vector<Ref<Selectable>> controls = ControlsBeside(*control);
  for (const Ref<Selectable>& ref : controls) {
    if (Selectable* c = ref.Get()) engine_.Guard(c, "OnPointerUp", [&] { c->OnPointerUp(p); });
  }
  // A handler may have destroyed a control; the handles tell.
  Ref<Selectable> alive(control);
  if (!alive || ControlAt(engine_, p, nullptr) != control) return;
  for (const Ref<Selectable>& ref : controls) {
    Selectable* c = ref.Get();
    if (c && c->IsInteractable()) engine_.Guard(c, "OnPointerClick", [&] { c->OnPointerClick(p); });
  }
}

void EventSystem::SetFocused(InputField* field) {
  InputField* previous = focused_.Get();
  // The new field is in place before the old one's edit ends, so code run by EndEdit already sees
  // the new focus.
  focused_ = field;
  if (previous && previous != field && previous->isFocused()) previous->EndEdit();
}

void EventSystem::TextInput(const std::string& utf8) {
  // JSON quoting escapes line breaks, so typed text stays on one line of the tape.
  InputTape::Entry taped(engine_.tape(), [&] { return "text " + nlohmann::json(utf8).dump(); });
  if (InputField* f = focused_.Get()) engine_.Guard(f, "TextInput", [&] { f->InsertText(utf8); });
}

void EventSystem::Backspace() {
  InputTape::Entry taped(engine_.tape(), [] { return std::string("edit backspace"); });
  if (InputField* f = focused_.Get()) engine_.Guard(f, "Backspace", [&] { f->Backspace(); });
}

void EventSystem::Submit() {
  InputTape::Entry taped(engine_.tape(), [] { return std::string("edit submit"); });
  if (InputField* f = focused_.Get()) engine_.Guard(f, "onEndEdit", [&] { f->EndEdit(); });
}

void EventSystem::MoveCaret(int delta) {
  InputTape::Entry taped(engine_.tape(), [&] { return "edit caret " + std::to_string(delta); });
  if (InputField* f = focused_.Get()) f->MoveCaret(delta);
}

// Tests the given point now, whereas pointerOverUI_ keeps the answer from the last press.
bool EventSystem::IsPointerOverUI(Vector2 p) const { return UIHitTestObject(engine_, p) != nullptr; }

}  // namespace tw
