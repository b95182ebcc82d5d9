#pragma once
// Frames of an engine drawn one after another by one renderer into an offscreen target, as a
// window draws them (what the renderer keeps between frames is kept), and read back as pixels.
// For tests of the renderer; ok() is false where no GL context can be made.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw::test {

class OffscreenFrames {
 public:
  OffscreenFrames(int width, int height, std::string* why = nullptr, GlApi api = GlApi::Desktop)
      : width_(width), height_(height) {
    context_ = OffscreenContext::Create(why, api);
    if (!context_) return;
    renderer_ = std::make_unique<GlRenderer>();
    target_ = std::make_unique<RenderTarget>();
    if (!renderer_->ok() || !target_->Resize(width, height)) renderer_.reset();
  }
  ~OffscreenFrames() {
    target_.reset();
    renderer_.reset();
  }

  bool ok() const { return renderer_ != nullptr; }
  GlRenderer& renderer() { return *renderer_; }

  // Draws the engine's current state and reads it back (rows top to bottom).
  FrameStats Draw(Engine& engine, ImageRgba& out) { return Draw(engine, out, *renderer_); }
  // The same with another renderer made on this context (one that kept nothing from these frames).
  FrameStats Draw(Engine& engine, ImageRgba& out, GlRenderer& renderer) {
    ScreenMetrics::Of(engine).SetSize(width_, height_);
    target_->Bind();
    FrameStats stats = renderer.Draw(engine, width_, height_);
    target_->ReadPixels(out);
    return stats;
  }

 private:
  int width_, height_;
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<RenderTarget> target_;
};

// Whether one pixel has the same colour in both images (alpha aside).
inline bool SameRgb(const ImageRgba& a, const ImageRgba& b, size_t pixel) {
  for (size_t k = 0; k < 3; ++k) {
    if (a.pixels[pixel * 4 + k] != b.pixels[pixel * 4 + k]) return false;
  }
  return true;
}

}  // namespace tw::test
