#pragma once
// Shows a texture as it is (photos, downloaded banners), with a uv window into it.

#include <memory>
#include <string>

#include "platform/math/Vector4.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Texture2D.h"

namespace tw {

class RawImage : public Graphic {
 public:
  std::string textureKey;                  // TextureLibrary key used when no texture was set by code
  Vector4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in 0..1 of the texture

  void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
  std::shared_ptr<Texture2D> texture() const;

  void Draw(UIDrawList& list, const Rect& rect) const override;

  static void Reflect(TypeBuilder<RawImage>& t) {
    ReflectGraphic(t);
    t.Field("textureKey", &RawImage::textureKey);
  }

 private:
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace tw
