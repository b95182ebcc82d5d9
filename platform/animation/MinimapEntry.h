#pragma once
// One marker as the minimap renderer draws it.

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace tw {

struct MinimapEntry {
  std::string icon;  // sprite name
  Color color;
  Vector3 position;      // world
  float heading = 0.0f;  // degrees about y
};

}  // namespace tw
