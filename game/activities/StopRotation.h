#pragma once
// Sets the game's time scale back to 1 when it starts.

#include "platform/runtime/Engine.h"

namespace tw {

class StopRotation : public Component {
 public:
  void Start() override;
};

}  // namespace tw
