#pragma once
// The virtual input the game reads: keys (the device back key is Escape), the axes
// "Horizontal" and "Vertical", pointer state. Fed by the window, the keyboard and automation.
// Main thread only.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/runtime/InputTape.h"

namespace tw {

enum class KeyCode {
  None,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  E,
  F,
  H,
  P,
  R,
  F1,
  F2
};

std::optional<KeyCode> ParseKeyCode(std::string_view name);
const char* KeyCodeName(KeyCode key);

class InputState {
 public:
  // --- feeding ---
  void PressKey(KeyCode key);  // down from the next frame, held until released
  void ReleaseKey(KeyCode key);
  // A press and release seen as one frame's key-down (automation's `key`).
  void TapKey(KeyCode key);
  // Sets a virtual axis (clamped to -1..1) until changed; a value from the keyboard adds to it.
  void SetAxis(const std::string& name, float value);
  void SetPointer(Vector2 screenPosition, bool down);

  // --- reading ---
  bool GetKey(KeyCode key) const { return held_.count(key) > 0; }
  bool GetKeyDown(KeyCode key) const { return down_.count(key) > 0; }
  bool GetKeyUp(KeyCode key) const { return up_.count(key) > 0; }
  float GetAxis(std::string_view name) const;
  Vector2 pointerPosition() const { return pointer_; }
  bool pointerDown() const { return pointerHeld_; }

  // Applies this frame's queued changes (start of the frame's input step).
  void BeginFrame();

  // Where the keys and axes fed from outside are taped (the engine's tape).
  void AttachTape(InputTape* tape) { tape_ = tape; }

 private:
  InputTape* tape_ = nullptr;
  std::set<KeyCode> held_, down_, up_;
  std::set<KeyCode> queuedDown_, queuedUp_, queuedTaps_, tapsToRelease_;
  std::map<std::string, float, std::less<>> axes_;
  Vector2 pointer_{};
  bool pointerHeld_ = false;
};

// Static facade over the current engine's input.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static float GetAxis(std::string_view name);
};

}  // namespace tw
