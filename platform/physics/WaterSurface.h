#pragma once
// The height of the sea at a point, as the game's water plane defines it. Registered per engine
// with WaterService; main thread only.

namespace tw {

class WaterSurface {
 public:
  virtual ~WaterSurface() = default;
  // World height (metres) of the water surface above (x, z).
  virtual float HeightAt(float x, float z) const = 0;
};

}  // namespace tw
