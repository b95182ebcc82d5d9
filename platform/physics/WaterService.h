#pragma once
// The engine's water: the registered WaterSurface, or calm water at y = 0 when none is set.

#include "platform/physics/WaterSurface.h"
#include "platform/runtime/Engine.h"

namespace tw {

class WaterService : public EngineService {
 public:
  explicit WaterService(Engine& engine);

  // The water of `engine` (created on first use).
  static WaterService& Of(Engine& engine) { return engine.GetService<WaterService>(); }

  // Not owned; the caller clears it (SetSurface(nullptr)) before the surface goes away.
  void SetSurface(const WaterSurface* surface) { surface_ = surface; }
  const WaterSurface* surface() const { return surface_; }
  // World height of the water at (x, z), metres.
  float HeightAt(float x, float z) const;

 private:
  const WaterSurface* surface_ = nullptr;
};

}  // namespace tw
