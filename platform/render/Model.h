#pragma once
// A named, composed low-poly model: coloured parts built from primitives. Shared and immutable.

#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/ModelPart.h"

namespace tw {

struct Model {
  std::string name;
  std::vector<ModelPart> parts;
  Bounds bounds;  // model space, over every part
};

}  // namespace tw
