/*
 * Turns key changes fed from outside into key state that holds for a whole frame. The key calls
 * only fill queues, and BeginFrame moves these into held_, down_ and up_, which the getters read.
 * Axis and pointer values skip the queues and take effect at once. Key and axis feeds also go to
 * the tape when one is attached.
 */
#include "platform/runtime/Input.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include "platform/runtime/Engine.h"

namespace tw {

namespace {
constexpr std::array<std::pair<KeyCode, const char*>, 21> kKeyNames{{
    {KeyCode::None, "None"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Return, "Return"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Up, "UpArrow"},
    {KeyCode::Down, "DownArrow"},
    {KeyCode::Left, "LeftArrow"},
    {KeyCode::Right, "RightArrow"},
    {KeyCode::W, "W"},
    {KeyCode::A, "A"},
    {KeyCode::S, "S"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::H, "H"},
    {KeyCode::P, "P"},
    {KeyCode::R, "R"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
}};
}  // namespace

// Matches the table's spelling exactly, case included: "UpArrow" gives KeyCode::Up, while "Up"
// gives nullopt.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  for (const auto& [key, keyName] : kKeyNames) {
    if (name == keyName) return key;
  }
  return std::nullopt;
}

const char* KeyCodeName(KeyCode key) {
  for (const auto& [k, keyName] : kKeyNames) {
    if (k == key) return keyName;
  }
  // A key without a table row also reads as "None", so a new KeyCode needs its row above.
  return "None";
}

namespace {
// The taping of one key or axis change; nothing without a tape.
struct Taped {
  // The entry lives as long as the feeding call's local, so a feed nested inside another is not
  // taped a second time.
  Taped(InputTape* tape, const std::function<std::string()>& describe) {
    if (tape) entry.emplace(*tape, describe);
  }
  std::optional<InputTape::Entry> entry;
};
}  // namespace

void InputState::PressKey(KeyCode key) {
  Taped taped(tape_, [&] { return std::string("key down ") + KeyCodeName(key); });
  queuedDown_.insert(key);
}

void InputState::ReleaseKey(KeyCode key) {
  Taped taped(tape_, [&] { return std::string("key up ") + KeyCodeName(key); });
  queuedUp_.insert(key);
}

void InputState::TapKey(KeyCode key) {
  Taped taped(tape_, [&] { return std::string("key tap ") + KeyCodeName(key); });
  queuedTaps_.insert(key);
}

void InputState::SetAxis(const std::string& name, float value) {
  Taped taped(tape_, [&] {
    char number[32];
    // Nine significant digits bring a float back exactly. The value is taped before clamping: 2.5
    // is written as 2.5 but stored as 1.
    std::snprintf(number, sizeof number, "%.9g", value);
    return "axis " + name + " " + number;
  });
  axes_[name] = std::clamp(value, -1.0f, 1.0f);
}

void InputState::SetPointer(Vector2 screenPosition, bool down) {
  pointer_ = screenPosition;
  pointerHeld_ = down;
}

// An axis never set counts as 0, and opposite keys cancel out. With 0.5 stored, holding Right
// gives 1.5, clamped to 1, and holding Left gives -0.5.
float InputState::GetAxis(std::string_view name) const {
  float value = 0.0f;
  if (auto it = axes_.find(name); it != axes_.end()) value = it->second;
  // The keyboard's arrows and WASD add to the virtual axes.
  if (name == "Horizontal") {
    value += (GetKey(KeyCode::Right) || GetKey(KeyCode::D) ? 1.0f : 0.0f) -
             (GetKey(KeyCode::Left) || GetKey(KeyCode::A) ? 1.0f : 0.0f);
  } else if (name == "Vertical") {
    value += (GetKey(KeyCode::Up) || GetKey(KeyCode::W) ? 1.0f : 0.0f) -
             (GetKey(KeyCode::Down) || GetKey(KeyCode::S) ? 1.0f : 0.0f);
  }
  return std::clamp(value, -1.0f, 1.0f);
}

void InputState::BeginFrame() {
  down_.clear();
  up_.clear();
  // Last frame's taps are released before new input is applied, so a key tapped again now reports
  // both up and down.
  for (KeyCode k : tapsToRelease_) {
    held_.erase(k);
    up_.insert(k);
  }
  tapsToRelease_.clear();
  for (KeyCode k : queuedDown_) {
    // Only a key not yet held reports down, so repeated presses of a held key add no further
    // key-down.
    if (held_.insert(k).second) down_.insert(k);
  }
  // Runs after the presses, so a key pressed and released between two frames still shows both down
  // and up, though it is not held.
  for (KeyCode k : queuedUp_) {
    if (held_.erase(k)) up_.insert(k);
  }
  for (KeyCode k : queuedTaps_) {
    if (held_.insert(k).second) down_.insert(k);
    // The tapped key stays held for this frame, and the next BeginFrame reports it as up.
    tapsToRelease_.insert(k);
  }
  queuedDown_.clear();
  queuedUp_.clear();
  queuedTaps_.clear();
}

bool Input::GetKey(KeyCode key) { return Engine::Current().input().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Engine::Current().input().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Engine::Current().input().GetKeyUp(key); }
float Input::GetAxis(std::string_view name) { return Engine::Current().input().GetAxis(name); }

}  // namespace tw
