#pragma once
// Where the UI's small textures sit in one shared texture, so that batches of different sprites
// and fonts can be drawn in one call: a shelf packer over a square of `size` texels. Every entry
// keeps a border of `padding` texels, which the renderer fills with copies of the entry's edge
// texels, so that linear filtering at an entry's edge reads what clamp-to-edge would and never a
// neighbour. When an entry no longer fits, the live entries are packed again from scratch; every
// entry may then have moved (generation() tells), and one that still does not fit is left out.
// Knows nothing of GL; the renderer uploads the pixels. Main thread only.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tw {

class UiAtlas {
 public:
  // The top-left texel of an entry's inside (its border lies around it) and its reserved size.
  struct Slot {
    int x = 0, y = 0;
    int width = 0, height = 0;
  };

  explicit UiAtlas(int size, int padding = 1);

  int size() const { return size_; }
  int padding() const { return padding_; }
  // Bumped whenever the atlas is packed again, which may move every entry.
  uint64_t generation() const { return generation_; }

  // The slot of `key`, holding at least width x height texels: kept when it already does, else
  // placed anew (packing the atlas again when there is no room left). nullopt when it cannot fit;
  // the key is then not in the atlas.
  std::optional<Slot> Place(uint64_t key, int width, int height);
  std::optional<Slot> Find(uint64_t key) const;
  void Remove(uint64_t key);
  size_t entries() const { return slots_.size(); }

  // `rows` rows of an RGBA picture `width` texels wide, with `padding` copies of its edge texels
  // around it: (width + 2 padding) x (rows + 2 padding) texels, rows top to bottom.
  static std::vector<uint8_t> Padded(const uint8_t* pixels, int width, int rows, int padding);

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;  // all in texels, border included
  };
  // A free place for an entry of that inside size, or nullopt; takes it from the shelves.
  std::optional<Slot> Allocate(int width, int height);
  void Repack();

  int size_;
  int padding_;
  uint64_t generation_ = 0;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  bool holes_ = false;  // something was removed or moved since the last packing
  std::unordered_map<uint64_t, Slot> slots_;
};

}  // namespace tw
