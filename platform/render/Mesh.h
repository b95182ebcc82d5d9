#pragma once
// Triangle geometry: positions, normals, optional vertex colours and indices, editable by game code every frame (the
// water plane moves its vertices). The GPU copy follows `version()`. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace tw {

class Mesh {
 public:
  Mesh() = default;
  Mesh(std::vector<Vector3> vertices, std::vector<uint32_t> triangles);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  // One per vertex, multiplied into the material colour; empty draws every vertex white. The
  // renderer shades faces flat and takes each triangle's colour from its last vertex, so colour
  // whole faces (as the merged scenery does, part by part).
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  const Bounds& bounds() const { return bounds_; }

  // Replaces the positions; the count may change only together with SetTriangles.
  void SetVertices(std::vector<Vector3> vertices);
  // Indices that point past the vertices are dropped with their triangle.
  void SetTriangles(std::vector<uint32_t> triangles);
  void SetNormals(std::vector<Vector3> normals);
  // Padded with white or cut to the vertex count; an empty list drops the colours.
  void SetColors(std::vector<Color> colors);
  void RecalculateBounds();
  // Smooth normals: each vertex averages the faces that share it.
  void RecalculateNormals();
  // The smooth normals of those vertices and triangles (up where no face touches a vertex).
  static std::vector<Vector3> SmoothNormals(const std::vector<Vector3>& vertices,
                                            const std::vector<uint32_t>& triangles);

  // A closed surface with every triangle wound clockwise seen from outside: its inside is never
  // seen, so the renderer skips the faces turned away from the camera. Open surfaces (a sheet, the
  // sea) are false and draw both sides.
  bool closed() const { return closed_; }
  void SetClosed(bool closed) { closed_ = closed; }

  // The same shape with fewer sides, drawn in its place where it is seen small (see
  // StaticBatches); null when there is none.
  const std::shared_ptr<const Mesh>& lowDetail() const { return lowDetail_; }
  void SetLowDetail(std::shared_ptr<const Mesh> mesh) { lowDetail_ = std::move(mesh); }

  // Bumped by every change so the GPU copy knows to upload again.
  uint64_t version() const { return version_; }
  // Bumped by every change but one to the triangles alone, which needs only the indices sent again.
  uint64_t verticesVersion() const { return verticesVersion_; }
  // Process-unique identity (keys the GPU copy).
  uint64_t id() const { return id_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_{};
  bool closed_ = false;
  std::shared_ptr<const Mesh> lowDetail_;
  uint64_t version_ = 1;
  uint64_t verticesVersion_ = 1;
  uint64_t id_ = NextId();
  static uint64_t NextId();
};

}  // namespace tw
