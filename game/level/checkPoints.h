#pragma once
// The target counter of a level: at start shows "0 / N" (N = child count of its object) and
// leaves only the first checkpoint on.

#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"

namespace tw {

class checkPoints : public Component {
 public:
  std::vector<Ref<GameObject>> CheckPoints;
  Ref<GameObject> CheckPointTarget;  // switched on at start
  int currentTargetCount = 0;
  int maxTargetCount = 0;
  Ref<Text> TargetText;  // "current / max"

  static void Reflect(TypeBuilder<checkPoints>& t);
  void Start() override;
  // One more target reached (called by scene events).
  void UpdateTargetCount();

 private:
  void ShowCount();
};

}  // namespace tw
