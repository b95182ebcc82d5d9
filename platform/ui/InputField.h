#pragma once
// A one-line text entry drawn by itself: background in `backgroundColor`, the text (or the
// placeholder in grey while empty) and a blinking caret while focused. A click focuses it; typed
// text arrives through the EventSystem; Return or a click elsewhere ends the edit.

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextAnchor.h"

namespace tw {

class UIDrawList;
struct Rect;

class InputField : public Selectable {
 public:
  std::string text;         // the entered text, UTF-8
  int characterLimit = 0;   // in code points; 0 is unlimited
  std::string placeholder;  // shown while the text is empty
  int fontSize = 24;        // reference pixels
  Color textColor{0.1f, 0.1f, 0.12f, 1.0f};
  Color placeholderColor{0.5f, 0.5f, 0.55f, 1.0f};
  Color backgroundColor = Color::white();

  bool isFocused() const { return focused_; }
  // Code points before the caret.
  int caretPosition() const { return caret_; }
  void Focus();
  // Ends editing and runs the end-edit listeners with the text.
  void EndEdit();

  // --- editing, as the EventSystem feeds it ---
  void InsertText(const std::string& utf8);
  void Backspace();
  void MoveCaret(int delta);

  // Sets the text (cut to the limit) without running listeners.
  void SetText(std::string value);
  void AddEndEditListener(std::function<void(const std::string&)> listener) {
    onEndEdit_.AddListener(std::move(listener));
  }
  void AddValueChangedListener(std::function<void(const std::string&)> listener) {
    onValueChanged_.AddListener(std::move(listener));
  }

  void OnPointerClick(Vector2 screenPoint) override;
  void OnDeselect() override;
  void OnDisable() override;
  void DrawBuiltIn(UIDrawList& list, const Rect& rect, float scale, double time) const;

  static void Reflect(TypeBuilder<InputField>& t) {
    ReflectSelectable(t);
    t.Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("placeholder", &InputField::placeholder)
        .Field("fontSize", &InputField::fontSize)
        .Field("textColor", &InputField::textColor)
        .Field("placeholderColor", &InputField::placeholderColor)
        .Field("backgroundColor", &InputField::backgroundColor)
        .Method("SetText", &InputField::SetText);
  }

 private:
  void Changed();
  bool focused_ = false;
  int caret_ = 0;
  Event<const std::string&> onEndEdit_;
  Event<const std::string&> onValueChanged_;
};

}  // namespace tw
