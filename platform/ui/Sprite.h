#pragma once
// A picture cut from a texture, as UI images and world sprites show it: the texture, the window of
// it in pixels, the pivot inside that window and how many texture pixels make one world unit.
// Immutable once made, so images share one through std::shared_ptr. Main thread only.

#include <memory>

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Texture2D.h"

namespace tw {

class Sprite {
 public:
  // Pixels per unit of a sprite made without saying otherwise.
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // A sprite of `window` (pixels, y down from the texture's top row) of `texture`, with `pivot` in
  // 0..1 of the window and `pixelsPerUnit` > 0. Null when the texture is missing or empty, the
  // window leaves the texture or has no area, or pixelsPerUnit is not positive.
  static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture2D> texture, Rect window, Vector2 pivot,
                                              float pixelsPerUnit);
  // The whole of `texture`, pivot at the centre.
  static std::shared_ptr<const Sprite> Whole(std::shared_ptr<Texture2D> texture,
                                             float pixelsPerUnit = kDefaultPixelsPerUnit);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // The window of the texture, pixels.
  const Rect& rect() const { return rect_; }
  // 0..1 of the window; (0.5, 0.5) is the centre.
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // World units the sprite covers: the window divided by pixelsPerUnit.
  Vector2 worldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // The window as texture coordinates (0..1, v down), its top-left and bottom-right corners.
  Vector2 uvMin() const;
  Vector2 uvMax() const;

 private:
  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
      : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace tw
