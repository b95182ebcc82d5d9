/*
 * Keeps a mesh's vertices, normals, colours and triangles consistent while game code edits them.
 * The setters fit normals and colours to the vertex count and drop triangles that index past it,
 * so readers can index without checks. Bounds follow only RecalculateBounds, which a caller that
 * moves vertices has to call itself.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace tw {

uint64_t Mesh::NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

Mesh::Mesh(std::vector<Vector3> vertices, std::vector<uint32_t> triangles) : vertices_(std::move(vertices)) {
  // Filters against vertices_, already filled by the initialiser list. The normals come after it
  // because SmoothNormals indexes without checks.
  SetTriangles(std::move(triangles));
  RecalculateNormals();
  RecalculateBounds();
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  if (normals_.size() != vertices_.size()) normals_.assign(vertices_.size(), Vector3::up());
  if (!colors_.empty() && colors_.size() != vertices_.size()) colors_.resize(vertices_.size(), Color::white());
  // Triangles must never index past the vertices, whatever order the two are replaced in.
  if (!triangles_.empty() && *std::max_element(triangles_.begin(), triangles_.end()) >= vertices_.size()) {
    // Moving into the by-value parameter empties triangles_, then the filter puts the survivors
    // back: with 4 vertices left, {0,1,2, 2,3,4} keeps {0,1,2}.
    SetTriangles(std::move(triangles_));
  }
  ++version_;
  ++verticesVersion_;
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  // Cuts an incomplete last triangle (8 indices become 6), so that i + 2 stays inside the list.
  triangles.resize(triangles.size() / 3 * 3);
  std::vector<uint32_t> kept;
  kept.reserve(triangles.size());
  for (size_t i = 0; i < triangles.size(); i += 3) {
    if (triangles[i] < vertices_.size() && triangles[i + 1] < vertices_.size() && triangles[i + 2] < vertices_.size()) {
      kept.insert(kept.end(), {triangles[i], triangles[i + 1], triangles[i + 2]});
    }
  }
  triangles_ = std::move(kept);
  ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  normals_ = std::move(normals);
  normals_.resize(vertices_.size(), Vector3::up());
  ++version_;
  ++verticesVersion_;
}

void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  if (!colors_.empty()) colors_.resize(vertices_.size(), Color::white());
  ++version_;
  ++verticesVersion_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

std::vector<Vector3> Mesh::SmoothNormals(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& triangles) {
  std::vector<Vector3> n(vertices.size(), Vector3::zero());
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vector3& a = vertices[triangles[i]];
    const Vector3& b = vertices[triangles[i + 1]];
    const Vector3& c = vertices[triangles[i + 2]];
    // Left-handed: clockwise triangles seen from the front give a normal towards the viewer.
    Vector3 face = Vector3::Cross(b - a, c - a);
    // The cross product's length is twice the face's area, so larger faces weigh more in a shared
    // vertex's normal.
    for (int k = 0; k < 3; ++k) n[triangles[i + k]] += face;
  }
  for (Vector3& v : n) v = v.sqrMagnitude() > 0.0f ? v.normalized() : Vector3::up();
  return n;
}

void Mesh::RecalculateNormals() {
  normals_ = SmoothNormals(vertices_, triangles_);
  ++version_;
}

}  // namespace tw
