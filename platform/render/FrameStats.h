#pragma once
// What one rendered frame cost: draw calls and what they drew.

#include <cstdint>

namespace tw {

struct FrameStats {
  int drawCalls = 0;              // every draw of every pass, counted at the GL call
  int uiDrawCalls = 0;            // of which the canvases and overlays
  int shadowDrawCalls = 0;        // and the sun's shadow map
  int staticShadowDrawCalls = 0;  // of which the merged scenery's, only in a frame that draws them again
  int triangles = 0;              // sent by those calls, every pass
  int shadowTriangles = 0;        // of which the sun's shadow map
  int meshesDrawn = 0;            // model parts and filter meshes in view (those in static batches included)
  int meshesCulled = 0;           // left out as wholly outside the view
  int particles = 0;
  int uiTriangles = 0;
  double cpuMilliseconds = 0.0;  // building and submitting the frame (GPU time not included)
};

}  // namespace tw
