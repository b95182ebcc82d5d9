#pragma once
// Builders for the UI objects the SDK screens are made of: a root canvas kept across scene loads,
// boxes, labels and buttons, laid out in their canvas's reference pixels. Main thread only.

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tw::adview {

// Where a box sits in its parent: anchors and pivot as fractions, position and size in reference pixels.
struct Place {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{};
  Vector2 size{100.0f, 100.0f};

  // A box of `size` whose pivot sits at `anchor` (both the same point), moved by `position`.
  static Place At(Vector2 anchor, Vector2 position, Vector2 size) { return {anchor, anchor, anchor, position, size}; }
  // The whole parent, less `inset` on every side.
  static Place Fill(float inset = 0.0f) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2 * inset, -2 * inset}}; }
};

// A root canvas drawn above the game at `sortingOrder`, kept across scene loads, laid out on a
// reference of `reference` pixels (matching width and height halfway).
GameObject& MakeCanvas(Engine& engine, const std::string& name, int sortingOrder, Vector2 reference);
// A child object with a RectTransform placed at `place`.
GameObject& MakeBox(GameObject& parent, const std::string& name, const Place& place);
// A box drawn as a flat colour (or a sprite: "rounded", "circle"); it catches taps when `blocksTaps`.
Image& MakePanel(GameObject& parent, const std::string& name, const Place& place, Color color,
                 const std::string& sprite = "", bool blocksTaps = true);
// A label filling `place`; taps go through it.
Text& MakeLabel(GameObject& parent, const std::string& name, const Place& place, const std::string& text, int fontSize,
                TextAnchor alignment, Color color, bool bold = false);
// A rounded button with a centred label.
Button& MakeButton(GameObject& parent, const std::string& name, const Place& place, const std::string& label,
                   Color color, int fontSize = 26);
// Places an existing box.
void SetPlace(RectTransform& rect, const Place& place);

}  // namespace tw::adview
