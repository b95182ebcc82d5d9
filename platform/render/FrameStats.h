#pragma once
// What one rendered frame cost: draw calls and what they drew.

#include <cstdint>

namespace tw {

struct FrameStats {
  int drawCalls = 0;
  int meshesDrawn = 0;  // model parts and filter meshes
  int particles = 0;
  int uiTriangles = 0;
  double cpuMilliseconds = 0.0;  // building and submitting the frame (GPU time not included)
};

}  // namespace tw
