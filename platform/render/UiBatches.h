#pragma once
// The UI's batches as the renderer draws them, in fewer calls than the painter made. Batches whose
// textures live in the shared UI atlas are drawn from it, their uvs moved into their texture's
// place there, so that a panel's sprite, its labels' fonts and the next panel's sprite are one
// draw. A run of flat-colour geometry next to geometry of one texture is drawn with that texture
// through a white texel of it (its vertices pointed at that texel). Clipped batches stay apart,
// and the draw order is kept. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UIDrawList.h"

namespace tw {

class UiBatches {
 public:
  // One draw call: the atlas, else a texture (null: flat colour), over a range of the list's indices.
  struct Draw {
    std::shared_ptr<Texture2D> texture;
    bool atlas = false;  // drawn from the shared UI atlas (texture is then null)
    std::optional<Rect> clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  // The uv of a texture's white texel, or nullopt when it has none (cached by the caller).
  using WhiteTexel = std::function<std::optional<Vector2>(const Texture2D&)>;

  // Where a texture sits in the atlas: a uv of it maps to offset + uv * scale there, for uvs in
  // [0, 1] x [0, maxV] (the rows below maxV were not copied in).
  struct AtlasPlace {
    Vector2 offset;
    Vector2 scale{1, 1};
    float maxV = 1.0f;
  };
  struct Atlas {
    // The texture's place, or nullopt when it is not (or not up to date) in the atlas.
    std::function<std::optional<AtlasPlace>(const Texture2D&)> place;
    Vector2 white;  // the uv of a white texel of the atlas
  };

  // The draws for `list`; `vertices` starts as a copy of the list's vertices and comes back with
  // the flat geometry that joined a texture pointed at its white texel and the geometry drawn
  // from the atlas pointed at its texture's place there. Without `atlas` every texture is its own.
  static std::vector<Draw> Merge(const UIDrawList& list, std::vector<UIVertex>& vertices, const WhiteTexel& whiteTexel,
                                 const Atlas* atlas = nullptr);
  // The uv of the centre of a texel whose 3 x 3 neighbourhood is opaque white, or nullopt.
  static std::optional<Vector2> FindWhiteTexel(const Texture2D& texture);
};

}  // namespace tw
