/*
 * Lists canvases and graphics in draw order and finds what lies under a screen point from that
 * same order. CanvasesInDrawOrder picks and sorts the root canvases, and VisitActive walks their
 * hierarchies for both the graphics list and the object hit test. UIHitTestObject keeps the last
 * match of a forward walk, while UIHitTest scans the finished list backwards and stops at the
 * first match.
 */
#include "platform/ui/UIHitTest.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Slider.h"

namespace tw {

namespace {

// A canvas nested under another is reached by the outer one's walk; listing it too would visit its
// graphics twice. The search starts at the parent so that the canvas doesn't find itself.
bool IsRootCanvas(const Canvas* c) {
  const Transform* p = c->transform().parent();
  return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

template <class F>
void VisitActive(const GameObject& g, F& visit) {
  // An inactive object ends the walk for its whole subtree. Parents are visited before their
  // children, so children lie on top.
  if (!g.activeInHierarchy()) return;
  visit(g);
  for (Transform* child : g.transform().children()) VisitActive(child->gameObject(), visit);
}

// A control that draws itself and so is hit over its whole rect.
bool SelfDrawnControl(const Component* c) {
  if (!c->enabled()) return false;
  if (dynamic_cast<const InputField*>(c)) return true;
  if (auto* s = dynamic_cast<const Slider*>(c)) return !s->fillRect;
  return false;
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(Engine& engine) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
    if (c->enabled() && IsRootCanvas(c)) canvases.push_back(c);
  }
  // Stable, so canvases of equal sortingOrder keep the order they were found in: A(1), B(0), C(1)
  // becomes B, A, C.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

std::vector<Graphic*> GraphicsInDrawOrder(Engine& engine) {
  std::vector<Graphic*> out;
  auto visit = [&](const GameObject& g) {
    for (const auto& c : g.components()) {
      if (!c->IsAlive() || !c->enabled()) continue;
      if (auto* graphic = dynamic_cast<Graphic*>(c.get())) out.push_back(graphic);
    }
  };
  for (Canvas* canvas : CanvasesInDrawOrder(engine)) VisitActive(canvas->gameObject(), visit);
  return out;
}

GameObject* UIHitTestObject(Engine& engine, Vector2 p) {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine);
  float sw = static_cast<float>(screen.width()), sh = static_cast<float>(screen.height());
  GameObject* hit = nullptr;
  // Walking in draw order and keeping the last hit gives the top-most one.
  auto visit = [&](const GameObject& g) {
    bool target = false;
    for (const auto& c : g.components()) {
      if (!c->IsAlive() || !c->enabled()) continue;
      auto* graphic = dynamic_cast<const Graphic*>(c.get());
      if ((graphic && graphic->raycastTarget) || SelfDrawnControl(c.get())) target = true;
    }
    if (target && RectTransform::RectOf(g, sw, sh).Contains(p)) hit = const_cast<GameObject*>(&g);
  };
  for (Canvas* canvas : CanvasesInDrawOrder(engine)) VisitActive(canvas->gameObject(), visit);
  return hit;
}

// Considers raycastTarget graphics only, so a self-drawn control that UIHitTestObject would return
// is passed over here.
Graphic* UIHitTest(Engine& engine, Vector2 p) {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine);
  float sw = static_cast<float>(screen.width()), sh = static_cast<float>(screen.height());
  std::vector<Graphic*> graphics = GraphicsInDrawOrder(engine);
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    if ((*it)->raycastTarget && RectTransform::RectOf((*it)->gameObject(), sw, sh).Contains(p)) return *it;
  }
  return nullptr;
}

}  // namespace tw
