/*
 * Wraps a GL framebuffer with one colour and one depth renderbuffer. Resize creates the three
 * objects and has to succeed before Bind, ReadPixels or BlitTo have anything to work on. Release
 * deletes them and zeroes the names and size, so a name of 0 means nothing is allocated.
 */
#include "platform/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace tw {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  // Zeroed names let Release run again harmlessly, as it does when the destructor follows a failed
  // Resize.
  framebuffer_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

bool RenderTarget::Resize(int width, int height) {
  // This early return leaves the GL binding untouched, so callers still need Bind before drawing.
  if (framebuffer_ && width == width_ && height == height_) return true;
  Release();
  if (width <= 0 || height <= 0) return false;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("RenderTarget: the " + std::to_string(width) + " x " + std::to_string(height) +
               " framebuffer is incomplete");
    Release();
    return false;
  }
  // The size is stored only once the framebuffer is complete; after a failure it stays 0 x 0 and
  // the next Resize tries afresh.
  width_ = width;
  height_ = height;
  return true;
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void RenderTarget::ReadPixels(ImageRgba& out) const {
  out.width = width_;
  out.height = height_;
  out.pixels.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  if (!framebuffer_) return;
  std::vector<uint8_t> rows(out.pixels.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL rows run bottom to top.
  const size_t stride = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    // With height_ 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    std::copy(rows.begin() + (height_ - 1 - y) * stride, rows.begin() + (height_ - y) * stride,
              out.pixels.begin() + y * stride);
  }
  for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
}

void RenderTarget::BlitTo(unsigned target, int width, int height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // The blit used separate read and draw bindings; this leaves target bound for both, so later
  // drawing lands there.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace tw
