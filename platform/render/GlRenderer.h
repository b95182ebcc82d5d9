#pragma once
// Draws an engine's world and UI with the OpenGL (3.3 core or ES 3.0) context current on the
// calling thread, in passes: the sun's shadow map (the merged scenery's part kept from frame to
// frame, drawn again only when the map moves a step), the solid world (merged scenery and
// instanced copies, culled to the view), the sea and the sky behind them (the sky first under a
// see-through sea), see-through meshes, particles, then the canvases and any overlay lists. Owns the GPU copies of meshes and textures for that context
// and the merged scenery of the loaded scenes. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameStats.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

class GlRenderer {
 public:
  // Compiles the shaders; check ok() (the reason is logged).
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool ok() const;
  // "OpenGL 3.3 core (llvmpipe ...)" style description of the context.
  std::string description() const;
  // Renders into the bound framebuffer of the given pixel size; `overlays` are drawn over the UI.
  // The world is drawn at the resolution scale and scaled up under the UI, which stays sharp.
  FrameStats Draw(Engine& engine, int width, int height, const std::vector<const UIDrawList*>& overlays = {});
  // The world's render target against the frame's size, clamped to 0.25..1 (1 draws straight in).
  void SetResolutionScale(float scale);
  // Whether the faces closed meshes turn away from the view are skipped (on by default; off draws
  // every face, which looks the same where every closed mesh is wound as it says).
  void SetBackFaceCulling(bool on);
  // Whether the UI's small textures (sprites, glyph atlases) are drawn from one shared texture, so
  // that a panel and its labels take one call (on by default; off draws each from its own).
  void SetUiAtlas(bool on);
  // Graphics memory in MB as the driver reports it (NVX / ATI extensions), or 0 when it does not.
  int ReportedMemoryMB() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
