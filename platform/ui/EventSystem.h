#pragma once
// Delivers pointer and text input to the UI: a press goes to the control under the pointer (the
// nearest Selectable at or above the hit graphic, and every other control on its object), drags
// follow the pressed control, a release on the same control is a click. One per engine; the window, touch and
// automation feed it. Main thread only.

#include <string>

#include "platform/math/Vector2.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"

namespace tw {

class EventSystem final : public EngineService {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  // Pointer events in screen pixels (top-left origin). Also mirrored into engine.input().
  void PointerDown(Vector2 screenPoint);
  void PointerMove(Vector2 screenPoint);
  void PointerUp(Vector2 screenPoint);
  // Typed text (UTF-8) and editing keys for the focused input field.
  void TextInput(const std::string& utf8);
  void Backspace();
  void Submit();
  void MoveCaret(int delta);

  // Makes `field` the one typed text goes to (ending the edit of the previous one); null clears.
  void SetFocused(InputField* field);

  // The control the pointer went down on and is still held, or nullptr.
  Selectable* pressed() const { return pressed_.Get(); }
  // The input field being edited, or nullptr.
  InputField* focusedField() const { return focused_.Get(); }
  // Whether the last pointer-down landed on a UI graphic (game code skips world taps then).
  bool pointerOverUI() const { return pointerOverUI_; }
  bool IsPointerOverUI(Vector2 screenPoint) const;

  static EventSystem& Of(Engine& engine) { return engine.GetService<EventSystem>(); }

 private:
  Engine& engine_;
  Ref<Selectable> pressed_;
  Ref<InputField> focused_;
  bool pointerOverUI_ = false;
};

}  // namespace tw
