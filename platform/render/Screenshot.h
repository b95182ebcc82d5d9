#pragma once
// Renders the engine's current state offscreen into a PNG: what `tidewater --screenshot FILE --at
// SECONDS` writes after the caller has run frames up to that time. Main thread only.

#include <filesystem>
#include <vector>

#include "platform/net/ImageRgba.h"
#include "platform/render/FrameStats.h"
#include "platform/runtime/Engine.h"

namespace tw {

// Renders one frame at width x height and writes it as PNG; false (logged) when no GL context
// can be made or the file cannot be written. The UI is laid out for that size while it renders.
bool RenderScreenshot(Engine& engine, const std::filesystem::path& path, int width, int height);

// What `--screenshot FILE --at SECONDS` does: runs 60 Hz frames until `seconds` of game time have
// passed, then writes the frame (1280 x 720 unless told).
bool CaptureAt(Engine& engine, const std::filesystem::path& path, double seconds, int width = 1280, int height = 720);

// The same frame as pixels (rows top to bottom) instead of a file; false (logged) without GL.
bool RenderToImage(Engine& engine, int width, int height, ImageRgba& out, FrameStats* stats = nullptr);

// Whether an offscreen GL context can be made here (EGL surfaceless).
bool OffscreenRenderingAvailable();

}  // namespace tw
