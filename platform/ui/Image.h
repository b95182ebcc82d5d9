#pragma once
// A coloured rectangle, optionally with a sprite (a procedural sprite name or a texture key) or a
// sprite set by code (a downloaded picture), drawn whole or partly filled (bars, radial timers).

#include <memory>
#include <string>

#include "platform/ui/FillMethod.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageType.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

namespace tw {

class Image : public Graphic {
 public:
  std::string sprite;  // procedural sprite name or TextureLibrary key; empty draws a flat colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;      // 0..1, used when type is Filled
  bool preserveAspect = false;  // fit the picture inside the rect keeping its aspect
  int fillOrigin = 0;           // see FillMethod
  bool fillClockwise = true;    // radial sweep direction

  // Shows `picture` instead of the named sprite (a downloaded picture); null goes back to `sprite`.
  void SetSprite(std::shared_ptr<const Sprite> picture) { loadedSprite_ = std::move(picture); }
  // The same for the whole of `texture`.
  void SetTexture(std::shared_ptr<Texture2D> texture) { loadedSprite_ = Sprite::Whole(std::move(texture)); }
  // The sprite set by code, or null.
  const std::shared_ptr<const Sprite>& loadedSprite() const { return loadedSprite_; }
  // Whether the image has a sprite: one set by code or a sprite name.
  bool HasSprite() const { return loadedSprite_ || !sprite.empty(); }
  // Takes over `other`'s sprite, both the name and the one set by code (none when it has none).
  void CopySpriteFrom(const Image& other) {
    sprite = other.sprite;
    loadedSprite_ = other.loadedSprite_;
  }
  // The texture drawn: the sprite set by code's, else the sprite looked up by name, else nullptr.
  std::shared_ptr<Texture2D> ResolvedTexture() const;

  void Draw(UIDrawList& list, const Rect& rect) const override;

  static void Reflect(TypeBuilder<Image>& t) {
    ReflectGraphic(t);
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise);
  }

 private:
  std::shared_ptr<const Sprite> loadedSprite_;
};

}  // namespace tw
