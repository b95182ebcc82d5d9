#include "platform/render/UiBatches.h"

namespace tw {

std::vector<UiBatches::Draw> UiBatches::Merge(const UIDrawList& list, std::vector<UIVertex>& vertices,
                                              const WhiteTexel& whiteTexel) {
  std::vector<Draw> draws;
  // The flat batches of the current draw that still sample white (no texture chosen yet).
  std::vector<const UIBatch*> flatPending;
  auto whiten = [&](const UIBatch& flat, Vector2 uv) {
    for (uint32_t i = flat.firstIndex; i < flat.firstIndex + flat.indexCount; ++i) vertices[list.indices()[i]].uv = uv;
  };
  for (const UIBatch& b : list.batches()) {
    if (b.indexCount == 0) continue;
    Draw* last = draws.empty() ? nullptr : &draws.back();
    // Batches are laid end to end in the index list, so a draw grows by the next one's count.
    const bool joinable = last && !last->clip && !b.clip && last->firstIndex + last->indexCount == b.firstIndex;
    if (joinable && last->texture == b.texture) {
      last->indexCount += b.indexCount;
      if (!b.texture) flatPending.push_back(&b);
      continue;
    }
    if (joinable && !b.texture) {
      if (auto uv = whiteTexel(*last->texture)) {
        whiten(b, *uv);
        last->indexCount += b.indexCount;
        continue;
      }
    }
    if (joinable && !last->texture) {
      if (auto uv = whiteTexel(*b.texture)) {
        for (const UIBatch* flat : flatPending) whiten(*flat, *uv);
        flatPending.clear();
        last->texture = b.texture;
        last->indexCount += b.indexCount;
        continue;
      }
    }
    draws.push_back(Draw{b.texture, b.clip, b.firstIndex, b.indexCount});
    flatPending.clear();
    if (!b.texture) flatPending.push_back(&b);
  }
  return draws;
}

std::optional<Vector2> UiBatches::FindWhiteTexel(const Texture2D& texture) {
  const int w = texture.width(), h = texture.height();
  const std::vector<uint8_t>& px = texture.pixels();
  if (w < 3 || h < 3 || px.size() < static_cast<size_t>(w) * h * 4) return std::nullopt;
  auto white = [&](int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
  };
  for (int y = 1; y + 1 < h; ++y) {
    for (int x = 1; x + 1 < w; ++x) {
      if (!white(x, y)) continue;
      bool around = true;
      for (int dy = -1; dy <= 1 && around; ++dy) {
        for (int dx = -1; dx <= 1 && around; ++dx) around = white(x + dx, y + dy);
      }
      if (around) return Vector2{(x + 0.5f) / w, (y + 0.5f) / h};
    }
  }
  return std::nullopt;
}

}  // namespace tw
