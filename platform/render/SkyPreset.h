#pragma once
// The look of one environment and time of day: sky gradient, sun, ambient light and fog.

#include <optional>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace tw {

struct SkyPreset {
  std::string name;
  Color zenith;          // sky colour straight up
  Color horizon;         // sky colour at the horizon
  Color ground;          // below the horizon (seen only past the sea's edge)
  Color sunColor;        // light colour and the sun disc
  Vector3 sunDirection;  // the way the light travels (unit)
  float sunIntensity = 1.0f;
  Color ambient;  // added to every lit surface
  Color fogColor;
  float fogDensity = 0.004f;  // exponential-squared fog per world unit
  bool stars = false;
  float shadowStrength = 0.7f;  // how much of the sun a caster's shadow takes away (0 none)

  // "day", "evening", "night", "rain"; nullopt for other names.
  static std::optional<SkyPreset> Named(const std::string& name);
};

}  // namespace tw
