#pragma once
// A coloured rectangle, optionally with a sprite (a procedural sprite name or a texture key) or a
// texture set by code, drawn whole or partly filled (bars, radial timers).

#include <memory>
#include <string>

#include "platform/ui/FillMethod.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageType.h"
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

  // Shows `texture` instead of the named sprite (a downloaded picture); null goes back to `sprite`.
  void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
  // The texture drawn: the one set by code, else the sprite looked up by name, else nullptr.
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
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace tw
