#pragma once
// The root of a piece of user interface: scales its children from a reference resolution to the
// screen ("scale with screen size", blending width and height matches) and orders whole canvases.

#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RenderMode.h"

namespace tw {

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // higher draws later (on top) and is hit first
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Vector2 referenceResolution{1280.0f, 720.0f};  // reference pixels the layout is authored in
  float matchWidthOrHeight = 0.5f;               // 0 follows the width, 1 the height, between blends in log space

  // Screen pixels per reference pixel on a screen of the given size.
  float ScaleFactor(float screenWidth, float screenHeight) const;
  // Screen pixels per reference pixel on the engine's current screen.
  float scaleFactor() const;
  // The whole screen: what the canvas's children lay themselves out in.
  Rect ScreenRect() const;

  static void Reflect(TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  }
};

}  // namespace tw
