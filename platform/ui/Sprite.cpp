/*
 * Makes sprites only through checked factories, and converts their pixel window to texture
 * coordinates on request.
 */
#include "platform/ui/Sprite.h"

namespace tw {

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect window, Vector2 pivot,
                                             float pixelsPerUnit) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
  if (!(pixelsPerUnit > 0.0f) || !(window.width > 0.0f) || !(window.height > 0.0f)) return nullptr;
  if (window.x < 0.0f || window.y < 0.0f || window.xMax() > static_cast<float>(texture->width()) ||
      window.yMax() > static_cast<float>(texture->height()))
    return nullptr;
  // The constructor is private, which rules out std::make_shared here.
  return std::shared_ptr<const Sprite>(new Sprite(std::move(texture), window, pivot, pixelsPerUnit));
}

std::shared_ptr<const Sprite> Sprite::Whole(std::shared_ptr<Texture2D> texture, float pixelsPerUnit) {
  if (!texture) return nullptr;
  // The size is read before the pointer is moved into Create, which also refuses an empty texture.
  const Rect all{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), all, {0.5f, 0.5f}, pixelsPerUnit);
}

// Divides by the texture's current size: x 64 in a 256 pixel wide texture gives 0.25.
Vector2 Sprite::uvMin() const {
  return {rect_.x / static_cast<float>(texture_->width()), rect_.y / static_cast<float>(texture_->height())};
}

Vector2 Sprite::uvMax() const {
  return {rect_.xMax() / static_cast<float>(texture_->width()), rect_.yMax() / static_cast<float>(texture_->height())};
}

}  // namespace tw
