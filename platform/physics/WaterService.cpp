/*
 * Forwards height queries to the surface currently set, or returns zero.
 */
#include "platform/physics/WaterService.h"

namespace tw {

WaterService::WaterService(Engine& engine) { (void)engine; }

float WaterService::HeightAt(float x, float z) const { return surface_ ? surface_->HeightAt(x, z) : 0.0f; }

}  // namespace tw
