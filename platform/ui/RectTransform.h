#pragma once
// Layout of a UI element relative to its parent's rectangle: anchors as fractions of the parent,
// a pivot, an offset and a size change in reference pixels (y up, as authored), plus the object's
// local scale around the pivot. The chain is followed up to the nearest Canvas.

#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Rect.h"

namespace tw {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};      // fraction of the parent rect, (0,0) is its bottom-left
  Vector2 anchorMax{0.5f, 0.5f};      // fraction of the parent rect, (1,1) is its top-right
  Vector2 pivot{0.5f, 0.5f};          // fraction of this rect, the point anchoredPosition places
  Vector2 anchoredPosition{};         // reference pixels from the anchor reference point to the pivot, y up
  Vector2 sizeDelta{100.0f, 100.0f};  // reference pixels added to the anchors' span

  // This element's rectangle in screen pixels (top-left origin) on the engine's current screen.
  Rect ScreenRect() const;
  // The same for a screen of the given pixel size.
  Rect ScreenRect(float screenWidth, float screenHeight) const;
  // The canvas this element is laid out in, or nullptr when it is not below one.
  Canvas* canvas() const;
  // Size in reference pixels (the rect's width and height before canvas scaling).
  Vector2 rectSize() const;

  // The rect any object covers, screen pixels on a screen of the given size: its RectTransform's
  // rect, the parent's rect for objects without one, the whole screen for a canvas, empty when not under a canvas.
  static Rect RectOf(const GameObject& object, float screenWidth, float screenHeight);
  // Screen pixels per reference pixel for this element (canvas scale times ancestors' local scales).
  Vector2 unitScale() const;

  // Convenience for game code: places the element as a fixed-size box at an anchor point.
  void SetAnchoredBox(Vector2 anchor, Vector2 position, Vector2 size);
  // Stretches the element over its parent with the given inset (reference pixels) on every side.
  void StretchToParent(float inset = 0.0f);

  static void Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
  }
};

}  // namespace tw
