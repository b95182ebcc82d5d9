#pragma once
// A component that reworks what the UI graphic on its object has just drawn (its colours, its
// positions): the painter hands each graphic's fresh vertices to every enabled effect on the same
// object, in component order. Main thread only.

#include <span>

#include "platform/ui/UIVertex.h"

namespace tw {

class MeshEffect {
 public:
  virtual ~MeshEffect() = default;
  // Reworks `vertices` (screen pixels, y down) in place.
  virtual void ModifyMesh(std::span<UIVertex> vertices) const = 0;
};

}  // namespace tw
