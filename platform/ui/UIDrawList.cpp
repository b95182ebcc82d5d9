/*
 * Collects UI geometry in shared vertex and index arrays and splits the indices into batches for
 * drawing. The Add calls get the open batch from BatchFor, which compares the texture and the
 * innermost clip, then append their data and raise that batch's count. A clip change therefore
 * takes effect with the next geometry added. Batches cover consecutive index ranges, so the order
 * of the Add calls is the draw order.
 */
#include "platform/ui/UIDrawList.h"

#include <algorithm>

namespace tw {

namespace {
bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}
}  // namespace

UIBatch& UIDrawList::BatchFor(const std::shared_ptr<Texture2D>& texture) {
  std::optional<Rect> clip;
  if (!clips_.empty()) clip = clips_.back();
  // Consecutive geometry with the same texture and clip shares one draw call.
  if (batches_.empty() || batches_.back().texture != texture || !SameClip(batches_.back().clip, clip)) {
    UIBatch b;
    b.texture = texture;
    b.clip = clip;
    // The batch starts at the current end of indices_, so BatchFor has to run before the caller
    // appends its indices.
    b.firstIndex = static_cast<uint32_t>(indices_.size());
    batches_.push_back(b);
  }
  return batches_.back();
}

void UIDrawList::AddQuad(const Rect& rect, Color color, const std::shared_ptr<Texture2D>& texture, Vector2 uv0,
                         Vector2 uv1) {
  if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
  UIBatch& batch = BatchFor(texture);
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({{rect.x, rect.y}, {uv0.x, uv0.y}, color});
  vertices_.push_back({{rect.xMax(), rect.y}, {uv1.x, uv0.y}, color});
  vertices_.push_back({{rect.xMax(), rect.yMax()}, {uv1.x, uv1.y}, color});
  vertices_.push_back({{rect.x, rect.yMax()}, {uv0.x, uv1.y}, color});
  // The triangles 0-1-2 and 0-2-3 share a diagonal; with 8 vertices already stored the indices
  // become 8, 9, 10, 8, 10, 11.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  batch.indexCount += 6;
}

void UIDrawList::AddFan(const std::vector<UIVertex>& vertices, const std::shared_ptr<Texture2D>& texture) {
  if (vertices.size() < 3) return;
  std::vector<uint32_t> idx;
  // n vertices give n - 2 triangles: five yield 0-1-2, 0-2-3 and 0-3-4.
  for (uint32_t i = 1; i + 1 < vertices.size(); ++i) {
    idx.insert(idx.end(), {0u, i, i + 1});
  }
  AddTriangles(vertices, idx, texture);
}

void UIDrawList::AddTriangles(const std::vector<UIVertex>& vertices, const std::vector<uint32_t>& indices,
                              const std::shared_ptr<Texture2D>& texture) {
  if (indices.empty()) return;
  UIBatch& batch = BatchFor(texture);
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (uint32_t i : indices) {
    if (i < vertices.size()) indices_.push_back(base + i);
    else indices_.push_back(base);  // an out-of-range index collapses to a degenerate corner
  }
  batch.indexCount += static_cast<uint32_t>(indices.size());
}

void UIDrawList::PushClip(const Rect& clip) {
  Rect c = clip;
  if (!clips_.empty()) {
    // Nested clips intersect so a child never draws outside an outer scroll view.
    const Rect& o = clips_.back();
    float x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
    float x1 = std::min(c.xMax(), o.xMax()), y1 = std::min(c.yMax(), o.yMax());
    // Spans 0..100 and 80..150 leave x 80, width 20. Spans that don't meet would give a negative
    // size, so it is held at zero.
    c = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(c);
}

void UIDrawList::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void UIDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clips_.clear();
}

}  // namespace tw
