#pragma once
// Rolls the water plane: every frame, after the other updates, moves the interior vertices of the
// object's square vertex grid (MeshFilter mesh, rows of `gridSize` vertices, row-major) up and
// down on a sine wave under a slow cosine envelope; the outer ring stays fixed. While enabled it
// is also the engine's WaterSurface, so floating boats ride the same heights. Main thread only.

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/WaterSurface.h"
#include "platform/runtime/Engine.h"

namespace tw {

class TI_Waves : public Component, public WaterSurface {
 public:
  float wavesHeight = 0.2f;     // wave amplitude, local units of the mesh
  float speed = 0.05f;          // phase advance per frame, radians
  float force = 0.1f;           // frequency factor of the cosine envelope
  float buf = 0.0f;             // index of the vertex being processed, as a float
  double iterator = 0.0;        // running phase, advanced once per frame, radians (double: no drift over long play)
  int meshCounter = 0;          // index of the vertex being processed; 0 between frames
  int gridSize = 11;            // vertices per grid row; the authored plane is 11 x 11
  std::vector<Vector3> lastDy;  // offset applied to each vertex in the previous frame

  static void Reflect(TypeBuilder<TI_Waves>& t);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Whether vertex `a` belongs to the moving interior of a grid with rows of `n` vertices.
  static bool IsInterior(int a, int n);
  // The wave offset of one interior vertex: amplitude x sin(p) x cos(p x force).
  static float WaveHeight(float wavesHeight, float force, double p);

  // World height of the moving surface above (x, z); the plane's own height outside the grid.
  float HeightAt(float x, float z) const override;

 private:
  // The grid's vertices as last written (local space), for the height queries.
  std::vector<Vector3> current_;
};

}  // namespace tw
