/*
 * Packs keyed rectangles into a square, shelf by shelf, and hands out where the inside of each
 * lies. Place reuses a key's slot or takes new room through Allocate, and falls back on Repack
 * only when removed or replaced entries have left holes. Slots handed out before a Repack may be
 * stale, so a caller that keeps them has to compare generation().
 */
#include "platform/render/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace tw {

UiAtlas::UiAtlas(int size, int padding) : size_(std::max(0, size)), padding_(std::max(0, padding)) {}

std::optional<UiAtlas::Slot> UiAtlas::Allocate(int width, int height) {
  // With padding 1, a 10 x 6 entry takes 12 x 8 texels; the first one in an empty atlas gets its
  // inside at (1, 1).
  const int w = width + 2 * padding_, h = height + 2 * padding_;
  if (width <= 0 || height <= 0 || w > size_ || h > size_) return std::nullopt;
  // The shortest shelf tall enough with room left along it, else a new shelf under the others.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height >= h && size_ - s.used >= w && (!best || s.height < best->height)) best = &s;
  }
  if (!best) {
    if (nextShelfY_ + h > size_) return std::nullopt;
    shelves_.push_back(Shelf{nextShelfY_, h, 0});
    nextShelfY_ += h;
    best = &shelves_.back();
  }
  Slot slot{best->used + padding_, best->y + padding_, width, height};
  // A shelf only ever fills up: room freed by Remove comes back through Repack alone.
  best->used += w;
  return slot;
}

void UiAtlas::Repack() {
  // Copied out first, because slots_ is emptied and refilled below.
  std::vector<std::pair<uint64_t, Slot>> live(slots_.begin(), slots_.end());
  // Tallest first, then by key so that the same entries always pack the same way.
  std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
    return a.second.height != b.second.height ? a.second.height > b.second.height : a.first < b.first;
  });
  shelves_.clear();
  nextShelfY_ = 0;
  slots_.clear();
  for (const auto& [key, old] : live) {
    if (auto slot = Allocate(old.width, old.height)) slots_[key] = *slot;
  }
  holes_ = false;
  ++generation_;
}

std::optional<UiAtlas::Slot> UiAtlas::Place(uint64_t key, int width, int height) {
  if (auto it = slots_.find(key); it != slots_.end()) {
    // The width must match exactly, but a lower height keeps the old slot, which is returned with
    // its larger height.
    if (it->second.width == width && it->second.height >= height) return it->second;
    slots_.erase(it);
    holes_ = true;
  }
  if (auto slot = Allocate(width, height)) return slots_[key] = *slot;
  // Without holes a new packing is not tried, so a full atlas does not move its entries on every
  // failed call.
  if (!holes_) return std::nullopt;
  Repack();
  if (auto slot = Allocate(width, height)) return slots_[key] = *slot;
  return std::nullopt;
}

std::optional<UiAtlas::Slot> UiAtlas::Find(uint64_t key) const {
  auto it = slots_.find(key);
  if (it == slots_.end()) return std::nullopt;
  return it->second;
}

void UiAtlas::Remove(uint64_t key) {
  if (slots_.erase(key)) holes_ = true;
}

std::vector<uint8_t> UiAtlas::Padded(const uint8_t* pixels, int width, int rows, int padding) {
  if (!pixels || width <= 0 || rows <= 0 || padding < 0) return {};
  const int w = width + 2 * padding, h = rows + 2 * padding;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Border rows repeat the nearest picture row: with 4 rows and padding 1, y = 0 reads row 0 and
    // y = 5 reads row 3.
    const int sy = std::clamp(y - padding, 0, rows - 1);
    const uint8_t* src = pixels + static_cast<size_t>(sy) * width * 4;
    uint8_t* dst = out.data() + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < padding; ++x) {
      std::memcpy(dst + static_cast<size_t>(x) * 4, src, 4);
      std::memcpy(dst + static_cast<size_t>(padding + width + x) * 4, src + static_cast<size_t>(width - 1) * 4, 4);
    }
    std::memcpy(dst + static_cast<size_t>(padding) * 4, src, static_cast<size_t>(width) * 4);
  }
  return out;
}

}  // namespace tw
