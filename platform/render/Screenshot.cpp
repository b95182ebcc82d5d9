#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

#include "platform/log/Log.h"
#include "platform/prefs/SafeFileWriter.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

bool OffscreenRenderingAvailable() {
  static int known = -1;
  if (known < 0) known = OffscreenContext::Create() ? 1 : 0;
  return known == 1;
}

bool RenderToImage(Engine& engine, int width, int height, ImageRgba& out, FrameStats* stats) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    Log::Error("Screenshot: size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
    return false;
  }
  std::string why;
  auto context = OffscreenContext::Create(&why, OffscreenContext::ApiFor(engine));
  if (!context) {
    Log::Error("Screenshot: no offscreen GL context: " + why);
    return false;
  }
  GlRenderer renderer;
  RenderTarget target;
  if (!renderer.ok() || !target.Resize(width, height)) return false;
  target.Bind();
  // Layout follows the picture's size for this frame, then goes back to the window's.
  ScreenMetrics& screen = ScreenMetrics::Of(engine);
  int oldW = screen.width(), oldH = screen.height();
  screen.SetSize(width, height);
  FrameStats s = renderer.Draw(engine, width, height);
  screen.SetSize(oldW, oldH);
  if (stats) *stats = s;
  target.ReadPixels(out);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool RenderScreenshot(Engine& engine, const std::filesystem::path& path, int width, int height) {
  ImageRgba image;
  if (!RenderToImage(engine, width, height, image)) return false;
  // Encoded in memory, then written whole: a full disk or a path that is no regular file (a FIFO
  // would block the frame) is an error, never a truncated picture reported as written.
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  std::string error;
  if (!stbi_write_png_to_func(append, &png, width, height, 4, image.pixels.data(), width * 4) || png.empty()) {
    Log::Error("Screenshot: cannot encode " + path.string());
    return false;
  }
  if (!SafeFileWriter::Write(path, png, error)) {
    Log::Error("Screenshot: " + error);
    return false;
  }
  Log::Info("Screenshot: wrote " + path.string() + " (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  return true;
}

}  // namespace tw

namespace tw {

bool CaptureAt(Engine& engine, const std::filesystem::path& path, double seconds, int width, int height) {
  // Fixed 60 Hz steps keep the picture the same from run to run.
  const double dt = 1.0 / 60.0;
  while (engine.time().time + 1e-9 < seconds && !engine.quitRequested()) engine.Frame(dt);
  return RenderScreenshot(engine, path, width, height);
}

}  // namespace tw
