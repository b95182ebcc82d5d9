#pragma once
// One copy of a mesh as the mesh shader reads it per instance: placement, colour and material.
// Packed as 24 floats, the layout of the renderer's instance buffer.

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace tw {

struct DrawInstance {
  Matrix4x4 world = Matrix4x4::identity();  // mesh to world
  Color color;                              // multiplied into the vertex colours
  float unlit = 0.0f;
  float smoothness = 0.0f;
  float fog = 1.0f;    // 1 takes the sky's fog, 0 none
  float waves = 0.0f;  // water only: 0 a still surface .. 1 the full ripple
};
static_assert(sizeof(DrawInstance) == 24 * sizeof(float), "DrawInstance is packed as 24 floats");

}  // namespace tw
