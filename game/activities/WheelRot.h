#pragma once
// Turns its object about its own x axis by -6 × "rot" degrees every frame (frame-rate bound).

#include "platform/runtime/Engine.h"

namespace tw {

class WheelRot : public Component {
 public:
  void Update() override;
};

}  // namespace tw
