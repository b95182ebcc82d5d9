#pragma once
// An axis-aligned rectangle in screen pixels. Screen space throughout the UI has its origin at the
// top-left corner of the window with y growing downwards (as SDL events and PNG rows do).

#include "platform/math/Vector2.h"

namespace tw {

struct Rect {
  float x = 0.0f;       // left edge, pixels
  float y = 0.0f;       // top edge, pixels
  float width = 0.0f;   // pixels
  float height = 0.0f;  // pixels

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // Inclusive of the left/top edges, exclusive of the right/bottom ones, so tiled rects never share a point.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace tw
