#pragma once
// Drags its content element vertically and/or horizontally inside its own rect, clamped so the
// content never leaves a gap. Children outside the rect are clipped when drawn.

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace tw {

class ScrollRect : public Selectable {
 public:
  Ref<RectTransform> content;  // the element moved by dragging
  bool horizontal = false;
  bool vertical = true;

  void OnPointerDown(Vector2 screenPoint) override;
  void OnDrag(Vector2 screenPoint) override;
  // Moves the content by a screen-pixel offset, clamped to the scroll range.
  void ScrollBy(Vector2 screenDelta);

  static void Reflect(TypeBuilder<ScrollRect>& t) {
    ReflectSelectable(t);
    t.Field("content", &ScrollRect::content)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
  }

 private:
  Vector2 lastPoint_{};
};

}  // namespace tw
