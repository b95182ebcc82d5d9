#pragma once
// The UI of a frame as triangles grouped in batches of one texture and one clip rect, in draw
// order. Built on the CPU by UIPainter, drawn by the renderer; tests read it directly.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/Texture2D.h"
#include "platform/ui/UIVertex.h"

namespace tw {

struct UIBatch {
  std::shared_ptr<Texture2D> texture;  // null draws flat colour
  std::optional<Rect> clip;            // screen pixels; none draws everywhere
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UIDrawList {
 public:
  // An axis-aligned quad; uv (u0,v0) at the top-left corner, (u1,v1) at the bottom-right.
  void AddQuad(const Rect& rect, Color color, const std::shared_ptr<Texture2D>& texture = nullptr, Vector2 uv0 = {0, 0},
               Vector2 uv1 = {1, 1});
  // A triangle fan around vertices[0] (radial fills).
  void AddFan(const std::vector<UIVertex>& vertices, const std::shared_ptr<Texture2D>& texture);
  // Triangles by index into `vertices`.
  void AddTriangles(const std::vector<UIVertex>& vertices, const std::vector<uint32_t>& indices,
                    const std::shared_ptr<Texture2D>& texture);
  // Screen pixels per reference pixel of the canvas being drawn, and the unscaled clock (caret blinking).
  void SetContext(float scale, double time) {
    scale_ = scale;
    time_ = time;
  }
  float scale() const { return scale_; }
  double time() const { return time_; }
  void PushClip(const Rect& clip);
  void PopClip();
  void Clear();

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  // The vertices appended since there were `from`, for a mesh effect to rework in place.
  std::span<UIVertex> VerticesFrom(size_t from) {
    return from < vertices_.size() ? std::span<UIVertex>(vertices_).subspan(from) : std::span<UIVertex>();
  }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UIBatch>& batches() const { return batches_; }
  bool empty() const { return indices_.empty(); }

 private:
  UIBatch& BatchFor(const std::shared_ptr<Texture2D>& texture);
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UIBatch> batches_;
  std::vector<Rect> clips_;
  float scale_ = 1.0f;
  double time_ = 0.0;
};

}  // namespace tw
