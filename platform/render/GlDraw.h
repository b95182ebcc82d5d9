#pragma once
// Every draw call the renderer makes goes through here, so that a frame's calls are counted at
// the GL call itself, whatever pass issues them. Wraps the GL entry points of the current context;
// the count is per thread.

#include <cstdint>

namespace tw {

class GlDraw {
 public:
  // glDrawElements with 32-bit indices starting `firstIndex` into the bound index buffer.
  static void Elements(int indexCount, uint32_t firstIndex = 0);
  // glDrawElementsInstanced with 32-bit indices.
  static void ElementsInstanced(int indexCount, int instanceCount);
  // glDrawArrays of triangles.
  static void Triangles(int first, int vertexCount);

  // Draw calls issued on this thread so far.
  static int64_t count();
  // Triangles those calls sent (every copy of an instanced draw counted), culled or not.
  static int64_t triangles();
};

}  // namespace tw
