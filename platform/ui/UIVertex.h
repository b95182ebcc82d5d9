#pragma once
// One vertex of UI geometry: screen pixels (top-left origin), texture coordinates, colour.

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace tw {

struct UIVertex {
  Vector2 position;  // screen pixels
  Vector2 uv;        // 0..1 in the batch's texture
  Color color;       // straight (not premultiplied) alpha
};

}  // namespace tw
