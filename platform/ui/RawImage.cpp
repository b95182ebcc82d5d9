#include "platform/ui/RawImage.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/TextureLibrary.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

TW_REGISTER_COMPONENT(RawImage);

std::shared_ptr<Texture2D> RawImage::texture() const {
  if (texture_) return texture_;
  if (textureKey.empty()) return nullptr;
  return TextureLibrary::Of(engine()).Find(textureKey);
}

void RawImage::Draw(UIDrawList& list, const Rect& rect) const {
  // A raw image without a picture yet (a download in flight) shows its colour, as a placeholder.
  list.AddQuad(rect, drawColor(), texture(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w});
}

}  // namespace tw
