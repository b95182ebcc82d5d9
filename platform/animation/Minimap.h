#pragma once
// The minimap overlay's list of markers (MinimapMarker components) for the renderer to draw.
// One per engine; main thread only.

#include <vector>

#include "platform/animation/MinimapEntry.h"
#include "platform/runtime/Engine.h"

namespace tw {

class MinimapMarker;

class Minimap : public EngineService {
 public:
  explicit Minimap(Engine& engine);
  static Minimap& Of(Engine& engine) { return engine.GetService<Minimap>(); }

  // The visible markers, in registration order, with their current world poses.
  std::vector<MinimapEntry> Markers() const;
  bool visible = true;  // the whole overlay

  void Register(MinimapMarker& marker);
  void Unregister(MinimapMarker& marker);

 private:
  std::vector<Ref<MinimapMarker>> markers_;
};

}  // namespace tw
