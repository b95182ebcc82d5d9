/*
 * Clears the draw list and refills it by walking each root canvas depth first. Paint sets the
 * canvas's scale and the time on the list, then PaintPass::Visit draws an object's components,
 * lets mesh effects rework the fresh vertices, and descends into the children, inside the scroll
 * clip if the object has one.
 */
#include "platform/ui/UIPainter.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIHitTest.h"

namespace tw {

namespace {

struct PaintPass {
  Engine& engine;
  UIDrawList& list;
  float sw, sh;

  void Visit(const GameObject& g) {
    if (!g.activeInHierarchy()) return;
    Rect rect = RectTransform::RectOf(g, sw, sh);
    bool clipped = false;
    for (const auto& c : g.components()) {
      if (!c->IsAlive() || !c->enabled()) continue;
      Component* comp = c.get();
      if (auto* graphic = dynamic_cast<Graphic*>(comp)) {
        // Taken before Draw, so the effects rework just this graphic's vertices and not those
        // already in the list.
        const size_t drawnBefore = list.vertices().size();
        engine.Guard(graphic, "Draw", [&] { graphic->Draw(list, rect); });
        ApplyMeshEffects(g, drawnBefore);
      } else if (auto* slider = dynamic_cast<Slider*>(comp); slider && !slider->fillRect) {
        slider->DrawBuiltIn(list, rect);
      } else if (auto* field = dynamic_cast<InputField*>(comp)) {
        field->DrawBuiltIn(list, rect, list.scale(), engine.time().unscaledTime);
      } else if (dynamic_cast<ScrollRect*>(comp) && !clipped) {
        // Pushed once per object, even with several scroll rects, to match the single PopClip
        // after the children.
        list.PushClip(rect);
        clipped = true;
      }
    }
    for (Transform* child : g.transform().children()) Visit(child->gameObject());
    if (clipped) list.PopClip();
  }

  // The object's enabled mesh effects over the vertices its graphic has just drawn.
  void ApplyMeshEffects(const GameObject& g, size_t drawnBefore) {
    // The span points into the list's own vertex array, so nothing may be appended while it is in
    // use. Effects change vertices in place and can't alter their number, which keeps the indices
    // valid.
    std::span<UIVertex> drawn = list.VerticesFrom(drawnBefore);
    if (drawn.empty()) return;
    for (const auto& c : g.components()) {
      if (!c->IsAlive() || !c->enabled()) continue;
      if (const auto* effect = dynamic_cast<const MeshEffect*>(c.get())) {
        engine.Guard(c.get(), "ModifyMesh", [&] { effect->ModifyMesh(drawn); });
      }
    }
  }
};

}  // namespace

void UIPainter::Paint(Engine& engine, int screenWidth, int screenHeight, UIDrawList& list) {
  list.Clear();
  PaintPass pass{engine, list, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  for (Canvas* canvas : CanvasesInDrawOrder(engine)) {
    list.SetContext(canvas->ScaleFactor(pass.sw, pass.sh), engine.time().unscaledTime);
    pass.Visit(canvas->gameObject());
  }
}

}  // namespace tw
