/*
 * Edits one line of UTF-8 text and paints it with its caret. The caret counts code points and
 * becomes a byte offset only where the string is cut, so an edit does not split a multi-byte
 * character. InsertText and Backspace need focus, change the text and caret together, then run the
 * value listeners through Changed. Focus and EndEdit keep the field's own flag in step with the
 * EventSystem's focused field.
 */
#include "platform/ui/InputField.h"

#include <cmath>
#include <cstdint>

#include "platform/runtime/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextureLibrary.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

TW_REGISTER_COMPONENT(InputField);

namespace {

int CountCodepoints(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size();) {
    NextCodepoint(s, i);
    ++n;
  }
  return n;
}

// Byte offset of code point `index` (clamped to the end).
size_t ByteOffset(const std::string& s, int index) {
  size_t i = 0;
  for (int n = 0; n < index && i < s.size(); ++n) NextCodepoint(s, i);
  return i;
}

// The first `limit` code points of `s`.
std::string Cut(const std::string& s, int limit) {
  // Zero or less returns the string whole, which is how a characterLimit of 0 leaves SetText
  // unlimited.
  if (limit <= 0) return s;
  return s.substr(0, ByteOffset(s, limit));
}

Color Tinted(Color c, Color tint) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

}  // namespace

void InputField::Focus() {
  // A click in a field that already has focus stops here, so the caret is not thrown back to the
  // end.
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  caret_ = CountCodepoints(text);
  EventSystem::Of(engine()).SetFocused(this);
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the listeners run, so a listener that calls EndEdit again returns at the check
  // above.
  focused_ = false;
  // Lets go only if this field still holds the focus; another field that has taken it keeps it.
  if (EventSystem::Of(engine()).focusedField() == this) EventSystem::Of(engine()).SetFocused(nullptr);
  // Listeners get a copy, so one that changes the text does not alter what the next one receives.
  std::string value = text;
  onEndEdit_.ForEach([&](const auto& listener) { engine().Guard(this, "onEndEdit", [&] { listener(value); }); });
}

void InputField::SetText(std::string value) {
  text = Cut(value, characterLimit);
  // A shorter text pulls the caret back to its end; a longer one leaves it where it was.
  caret_ = std::min(caret_, CountCodepoints(text));
}

void InputField::Changed() {
  std::string value = text;
  onValueChanged_.ForEach(
      [&](const auto& listener) { engine().Guard(this, "onValueChanged", [&] { listener(value); }); });
}

void InputField::InsertText(const std::string& utf8) {
  if (!focused_ || utf8.empty()) return;
  std::string clean;
  // Single-line field: control characters (newlines, tabs) are dropped.
  for (char ch : utf8) {
    // The cast matters where char is signed: bytes of multi-byte characters would be negative and
    // be dropped as control characters.
    if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) clean.push_back(ch);
  }
  int count = CountCodepoints(text);
  // The text is a public field and may have been shortened directly, leaving the caret past its
  // end.
  caret_ = std::clamp(caret_, 0, count);
  if (characterLimit > 0) clean = Cut(clean, std::max(0, characterLimit - count));
  if (clean.empty()) return;
  text.insert(ByteOffset(text, caret_), clean);
  caret_ += CountCodepoints(clean);
  Changed();
}

void InputField::Backspace() {
  if (!focused_) return;
  caret_ = std::clamp(caret_, 0, CountCodepoints(text));
  if (caret_ == 0) return;
  // With "aé" and the caret at 2, the range is bytes 1 to 3, so both bytes of é go.
  size_t from = ByteOffset(text, caret_ - 1), to = ByteOffset(text, caret_);
  text.erase(from, to - from);
  --caret_;
  Changed();
}

void InputField::MoveCaret(int delta) { caret_ = std::clamp(caret_ + delta, 0, CountCodepoints(text)); }

void InputField::OnPointerClick(Vector2) { Focus(); }

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  // A field switched off during an edit still reports its text and gives up the focus.
  EndEdit();
}

void InputField::DrawBuiltIn(UIDrawList& list, const Rect& rect, float scale, double time) const {
  Color tint = StateColor();
  list.AddQuad(rect, Tinted(backgroundColor, tint), TextureLibrary::Of(engine()).Find("white"));
  float pad = 10.0f * scale;
  Rect inner{rect.x + pad, rect.y, std::max(0.0f, rect.width - 2 * pad), rect.height};
  TextStyle style;
  style.pixelSize = static_cast<int>(std::lround(fontSize * scale));
  style.alignment = TextAnchor::MiddleLeft;
  style.richText = false;
  style.wrap = false;
  bool empty = text.empty();
  style.color = Tinted(empty ? placeholderColor : textColor, tint);
  Font* font = Font::Get(false);
  float caretX = 0.0f;
  if (font && !empty) caretX = font->MeasureWidth(text.substr(0, ByteOffset(text, caret_)), style.pixelSize);
  // Long text scrolls left so the caret stays inside the box.
  float shift = std::max(0.0f, caretX - inner.width);
  list.PushClip(inner);
  // With a box 200 wide and the caret at 260, the shift is 60: the text starts 60 pixels to the
  // left and the caret lands on the right edge.
  Rect textRect{inner.x - shift, inner.y, inner.width + shift, inner.height};
  TextLayout::Draw(list, empty ? placeholder : text, textRect, style);
  // Lit for the first half of each second.
  bool caretOn = std::fmod(time, 1.0) < 0.5;
  if (focused_ && caretOn && font) {
    float h = font->LineHeight(style.pixelSize);
    list.AddQuad(Rect{inner.x + caretX - shift, rect.center().y - h * 0.5f, std::max(1.0f, 2.0f * scale), h},
                 Tinted(textColor, tint), TextureLibrary::Of(engine()).Find("white"));
  }
  list.PopClip();
}

}  // namespace tw
