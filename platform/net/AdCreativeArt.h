#pragma once
// The pictures of the development ad server's creatives, drawn in code: a framed card in one of a
// few colour schemes with an "AD" badge (and "TEST" on test ads), a headline band and a button,
// laid out for any size from a thin banner to a full-screen ad. Stateless; safe on any thread.

#include <cstdint>

#include "platform/net/ImageRgba.h"

namespace tw {

class AdCreativeArt {
 public:
  // Largest width or height drawn; larger requests are clamped to it.
  static constexpr int kMaxSide = 2048;

  // A `width` x `height` picture (each clamped to 1 ... kMaxSide) in colour scheme `style`.
  static ImageRgba Paint(int width, int height, uint32_t style, bool testAd);
};

}  // namespace tw
