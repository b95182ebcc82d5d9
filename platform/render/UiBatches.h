#pragma once
// The UI's batches as the renderer draws them, in fewer calls than the painter made: a run of
// flat-colour geometry next to geometry of one texture is drawn with that texture through a
// white texel of it (its vertices pointed at that texel), so a panel, its labels and the panel
// after it take one call where the draw order allows. Clipped batches stay apart. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UIDrawList.h"

namespace tw {

class UiBatches {
 public:
  // One draw call: a texture (null: flat colour) over a range of the list's indices.
  struct Draw {
    std::shared_ptr<Texture2D> texture;
    std::optional<Rect> clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  // The uv of a texture's white texel, or nullopt when it has none (cached by the caller).
  using WhiteTexel = std::function<std::optional<Vector2>(const Texture2D&)>;

  // The draws for `list`; `vertices` starts as a copy of the list's vertices and comes back with
  // the flat geometry that joined a texture pointed at its white texel.
  static std::vector<Draw> Merge(const UIDrawList& list, std::vector<UIVertex>& vertices, const WhiteTexel& whiteTexel);
  // The uv of the centre of a texel whose 3 x 3 neighbourhood is opaque white, or nullopt.
  static std::optional<Vector2> FindWhiteTexel(const Texture2D& texture);
};

}  // namespace tw
