#pragma once
// Marks its own object to survive scene loads.

#include "platform/runtime/Engine.h"

namespace tw {

class DontDestroyOnLoadInstance : public Component {
 public:
  void Awake() override;
};

}  // namespace tw
