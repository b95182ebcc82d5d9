#pragma once
// A framebuffer of its own with colour and depth, for frames drawn off the screen: screenshots,
// benchmarks, and the world drawn below the window's size and scaled up under a sharp UI.
// Belongs to the GL context current when it was sized. Main thread only.

#include "platform/net/ImageRgba.h"

namespace tw {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)allocates at that pixel size unless it already has it; false (logged) when the
  // framebuffer cannot be completed.
  bool Resize(int width, int height);
  // Binds it for drawing.
  void Bind() const;
  // The colour as pixels, rows top to bottom, alpha opaque.
  void ReadPixels(ImageRgba& out) const;
  // Copies the colour into framebuffer `target` (0: the window's), scaled smoothly to that size.
  void BlitTo(unsigned target, int width, int height) const;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace tw
