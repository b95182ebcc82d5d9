// Downloaded pictures as the web client decodes them (PNG or JPEG, within the client's size cap)
// and as the cross-promotion turns them into a texture and a sprite.

#include "fuzz/FuzzInput.h"
#include "platform/net/ImageDecoder.h"
#include "platform/net/WebClientLimits.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tw::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tw::ImageRgba image;
  std::string error;
  if (!tw::ImageDecoder::Decode(tw::fuzz::AsText(data, size), tw::WebClientLimits{}.maxImageDimension, image, error))
    return 0;
  auto texture = std::make_shared<tw::Texture2D>(image);
  const tw::Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  tw::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, 32.0f);
  return 0;
}
