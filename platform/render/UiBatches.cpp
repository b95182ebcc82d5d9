#include "platform/render/UiBatches.h"

#include <algorithm>

namespace tw {

std::vector<UiBatches::Draw> UiBatches::Merge(const UIDrawList& list, std::vector<UIVertex>& vertices,
                                              const WhiteTexel& whiteTexel, const Atlas* atlas) {
  std::vector<Draw> draws;
  const std::vector<uint32_t>& indices = list.indices();
  // The flat batches of the current draw that still sample white (no texture chosen yet).
  std::vector<const UIBatch*> flatPending;
  // Vertices already moved into the atlas, so that one used by several triangles moves once.
  std::vector<uint8_t> moved(atlas ? vertices.size() : 0, 0);
  auto each = [&](const UIBatch& b, auto&& f) {
    const uint32_t end = std::min<uint32_t>(b.firstIndex + b.indexCount, static_cast<uint32_t>(indices.size()));
    for (uint32_t i = b.firstIndex; i < end; ++i) {
      if (indices[i] < vertices.size()) f(indices[i]);
    }
  };
  auto whiten = [&](const UIBatch& flat, Vector2 uv) { each(flat, [&](uint32_t v) { vertices[v].uv = uv; }); };
  // Moves the batch's uvs into the atlas when its texture is there and they stay inside its place
  // (beyond it the atlas holds its neighbours, not the clamped edge the texture would give).
  auto intoAtlas = [&](const UIBatch& b) {
    if (!atlas || !b.texture || b.clip) return false;
    const std::optional<AtlasPlace> place = atlas->place(*b.texture);
    if (!place) return false;
    constexpr float kSlack = 1e-5f;
    bool inside = true;
    each(b, [&](uint32_t v) {
      const Vector2 uv = vertices[v].uv;
      inside = inside && uv.x >= -kSlack && uv.x <= 1.0f + kSlack && uv.y >= -kSlack && uv.y <= place->maxV + kSlack;
    });
    if (!inside) return false;
    each(b, [&](uint32_t v) {
      if (moved[v]) return;
      moved[v] = 1;
      const Vector2 uv = vertices[v].uv;
      vertices[v].uv = Vector2{place->offset.x + uv.x * place->scale.x, place->offset.y + uv.y * place->scale.y};
    });
    return true;
  };
  auto whiteOf = [&](const Draw& d) -> std::optional<Vector2> {
    if (d.atlas) return atlas->white;
    return whiteTexel(*d.texture);
  };
  for (const UIBatch& b : list.batches()) {
    if (b.indexCount == 0) continue;
    Draw next{b.texture, false, b.clip, b.firstIndex, b.indexCount};
    if (intoAtlas(b)) {
      next.texture = nullptr;
      next.atlas = true;
    }
    const bool flat = !next.texture && !next.atlas;
    Draw* last = draws.empty() ? nullptr : &draws.back();
    // Batches are laid end to end in the index list, so a draw grows by the next one's count.
    const bool joinable = last && !last->clip && !b.clip && last->firstIndex + last->indexCount == b.firstIndex;
    const bool lastFlat = last && !last->texture && !last->atlas;
    if (joinable && last->atlas == next.atlas && last->texture == next.texture) {
      last->indexCount += b.indexCount;
      if (flat) flatPending.push_back(&b);
      continue;
    }
    if (joinable && flat) {
      if (auto uv = whiteOf(*last)) {
        whiten(b, *uv);
        last->indexCount += b.indexCount;
        continue;
      }
    }
    if (joinable && lastFlat) {
      if (auto uv = whiteOf(next)) {
        for (const UIBatch* pending : flatPending) whiten(*pending, *uv);
        flatPending.clear();
        last->texture = next.texture;
        last->atlas = next.atlas;
        last->indexCount += b.indexCount;
        continue;
      }
    }
    draws.push_back(next);
    flatPending.clear();
    if (flat) flatPending.push_back(&b);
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
