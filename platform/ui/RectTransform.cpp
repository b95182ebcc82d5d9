/*
 * Computes where an element lies on screen by walking from its root canvas down to it, starting
 * from the whole screen and narrowing the rectangle at each level. LayOut does this with y up and
 * RectOf flips the result to y down; the other queries build on these two. Nothing is cached, so a
 * changed anchor or scale shows in the next query.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

TW_REGISTER_COMPONENT(RectTransform);

namespace {

// Layout runs bottom-up (y up from the screen's bottom edge) as anchors are authored, and is
// turned into top-left screen space only at the end.
struct UpRect {
  Vector2 min;
  Vector2 size;
};

// The root-most canvas above (or at) `object`: nested canvases lay out like plain elements.
const GameObject* RootCanvasObject(const GameObject& object) {
  const GameObject* found = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    // The walk goes on after a match, so the last one found, nearest the root, wins.
    if (t->gameObject().GetComponent<Canvas>()) found = &t->gameObject();
  }
  return found;
}

// Without a canvas above the object, underCanvas stays false and the rest keeps its defaults.
struct Layout {
  UpRect rect;
  Vector2 unit;  // screen pixels per reference pixel for the children of the laid-out element
  bool underCanvas = false;
};

Layout LayOut(const GameObject& object, float screenWidth, float screenHeight) {
  Layout out;
  const GameObject* canvasObject = RootCanvasObject(object);
  if (!canvasObject) return out;
  out.underCanvas = true;
  float scale = canvasObject->GetComponent<Canvas>()->ScaleFactor(screenWidth, screenHeight);
  out.rect = UpRect{{0.0f, 0.0f}, {screenWidth, screenHeight}};
  out.unit = {scale, scale};

  std::vector<const GameObject*> chain;
  // Collected from the element upwards without the canvas object, then walked in reverse, since
  // each rect depends on its parent's.
  for (const Transform* t = &object.transform(); t && &t->gameObject() != canvasObject; t = t->parent()) {
    chain.push_back(&t->gameObject());
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const GameObject& g = **it;
    const RectTransform* rt = g.GetComponent<RectTransform>();
    Vector3 local = g.transform().localScale();
    Vector2 own{local.x, local.y};
    if (rt) {
      Vector2 aMin = out.rect.min + Vector2::Scale(out.rect.size, rt->anchorMin);
      Vector2 aMax = out.rect.min + Vector2::Scale(out.rect.size, rt->anchorMax);
      Vector2 span = aMax - aMin;
      // On a 1280 by 720 parent at scale 1, centre anchors, a sizeDelta of 100 by 100 and an
      // anchoredPosition of (0, 50) give a pivot at (640, 410) and a rect from (590, 360).
      Vector2 size = span + Vector2::Scale(rt->sizeDelta, out.unit);
      Vector2 pivotPos = aMin + Vector2::Scale(span, rt->pivot) + Vector2::Scale(rt->anchoredPosition, out.unit);
      // Own scale resizes the rect around its pivot but does not move the pivot, so it comes after
      // pivotPos.
      size = Vector2::Scale(size, own);
      out.rect = UpRect{pivotPos - Vector2::Scale(size, rt->pivot), size};
    }
    // Applies to objects without a RectTransform too: they keep the parent's rect, yet their scale
    // reaches the children's offsets and sizes.
    out.unit = Vector2::Scale(out.unit, own);
  }
  return out;
}

}  // namespace

Rect RectTransform::RectOf(const GameObject& object, float screenWidth, float screenHeight) {
  Layout l = LayOut(object, screenWidth, screenHeight);
  if (!l.underCanvas) return Rect{};
  // The top edge is measured down from the screen's top: a box from 360 to 460 on a 720 high
  // screen gets y 260.
  return Rect{l.rect.min.x, screenHeight - (l.rect.min.y + l.rect.size.y), l.rect.size.x, l.rect.size.y};
}

Rect RectTransform::ScreenRect(float screenWidth, float screenHeight) const {
  return RectOf(gameObject(), screenWidth, screenHeight);
}

Rect RectTransform::ScreenRect() const {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine());
  return ScreenRect(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

Vector2 RectTransform::unitScale() const {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine());
  return LayOut(gameObject(), static_cast<float>(screen.width()), static_cast<float>(screen.height())).unit;
}

Vector2 RectTransform::rectSize() const {
  Rect r = ScreenRect();
  Vector2 unit = unitScale();
  // Both the rect and the unit include the object's own scale, so it cancels out: a 100 wide box
  // at scale 2 still reads 100. A zero unit gives 0 rather than a division by zero.
  return {unit.x != 0.0f ? r.width / unit.x : 0.0f, unit.y != 0.0f ? r.height / unit.y : 0.0f};
}

void RectTransform::SetAnchoredBox(Vector2 anchor, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::StretchToParent(float inset) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  // An inset of 10 shrinks the size by 20, which a centred pivot splits into 10 on each side.
  sizeDelta = {-2.0f * inset, -2.0f * inset};
}

}  // namespace tw
