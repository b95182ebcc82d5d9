#pragma once
// Which UI element is under a screen point: the top-most raycastTarget graphic of the active,
// enabled canvases — later in hierarchy order within a canvas is on top, higher sortingOrder
// across canvases is on top. Main thread only.

#include <vector>

#include "platform/math/Vector2.h"

namespace tw {

class Canvas;
class Engine;
class GameObject;
class Graphic;

// The top-most hit graphic at `screenPoint` (pixels, top-left origin), or nullptr.
Graphic* UIHitTest(Engine& engine, Vector2 screenPoint);

// The object of the top-most hit element: raycastTarget graphics and the self-drawn controls
// (sliders without child parts, input fields). Pointer events bubble up from it.
GameObject* UIHitTestObject(Engine& engine, Vector2 screenPoint);

// Every active, enabled graphic in draw order (first drawn first), as UI drawing and hit testing see it.
std::vector<Graphic*> GraphicsInDrawOrder(Engine& engine);

// Root canvases in draw order: ascending sortingOrder, creation order among equals.
std::vector<Canvas*> CanvasesInDrawOrder(Engine& engine);

}  // namespace tw
