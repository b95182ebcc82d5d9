#pragma once
// Delivers pointer and text input to the UI: a press goes to the control under the pointer (the
// nearest Selectable at or above the hit graphic, and every other control on its object), drags
// follow the pressed control, a release on the same control is a click. Each finger (pointer id) holds
// its own press, so a thumb on the throttle and another on the helm work at once; the mouse is
// pointer 0. One per engine; the window, touch and automation feed it. Main thread only.

#include <array>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"

namespace tw {

class EventSystem final : public EngineService {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  // Fingers told apart (0 .. kPointers - 1; others are ignored).
  static constexpr int kPointers = 10;

  // Pointer events in screen pixels (top-left origin) of one finger. Also mirrored into engine.input().
  void PointerDown(Vector2 screenPoint, int pointer = 0);
  void PointerMove(Vector2 screenPoint, int pointer = 0);
  void PointerUp(Vector2 screenPoint, int pointer = 0);
  // Typed text (UTF-8) and editing keys for the focused input field.
  void TextInput(const std::string& utf8);
  void Backspace();
  void Submit();
  void MoveCaret(int delta);

  // Makes `field` the one typed text goes to (ending the edit of the previous one); null clears.
  void SetFocused(InputField* field);

  // The control that finger went down on and still holds, or nullptr.
  Selectable* pressed(int pointer = 0) const { return Valid(pointer) ? pressed_[pointer].Get() : nullptr; }
  // The input field being edited, or nullptr.
  InputField* focusedField() const { return focused_.Get(); }
  // Whether the last pointer-down landed on a UI graphic (game code skips world taps then).
  bool pointerOverUI() const { return pointerOverUI_; }
  bool IsPointerOverUI(Vector2 screenPoint) const;

  static EventSystem& Of(Engine& engine) { return engine.GetService<EventSystem>(); }

 private:
  static bool Valid(int pointer) { return pointer >= 0 && pointer < kPointers; }

  Engine& engine_;
  std::array<Ref<Selectable>, kPointers> pressed_;
  Ref<InputField> focused_;
  bool pointerOverUI_ = false;
};

}  // namespace tw
