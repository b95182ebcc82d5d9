/*
 * Issues triangle draws and adds each to running totals kept per thread. Nothing resets the
 * totals, so a frame's cost is the difference between readings taken before and after it.
 */
#include "platform/render/GlDraw.h"

#include <epoxy/gl.h>

namespace tw {

namespace {
thread_local int64_t drawCalls = 0;
thread_local int64_t trianglesSent = 0;
}  // namespace

void GlDraw::Elements(int indexCount, uint32_t firstIndex) {
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
  ++drawCalls;
  trianglesSent += indexCount / 3;
}

void GlDraw::ElementsInstanced(int indexCount, int instanceCount) {
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, instanceCount);
  ++drawCalls;
  // 36 indices drawn 10 times add 120; widening before the multiplication avoids int overflow.
  trianglesSent += static_cast<int64_t>(indexCount / 3) * instanceCount;
}

void GlDraw::Triangles(int first, int vertexCount) {
  glDrawArrays(GL_TRIANGLES, first, vertexCount);
  ++drawCalls;
  trianglesSent += vertexCount / 3;
}

int64_t GlDraw::count() { return drawCalls; }

int64_t GlDraw::triangles() { return trianglesSent; }

}  // namespace tw
