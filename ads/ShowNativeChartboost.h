#pragma once
// Inside the full cross-promotion panel: each time it is enabled, asks the promotional-interstitial
// manager of its list to show the panel. Main thread only.

#include <cstdint>

#include "platform/runtime/Engine.h"

namespace tw {

class ShowNativeChartboost : public Component {
 public:
  // The list asked for; only 0 and 1 are taken, any other keeps listNoToGo.
  int32_t customPrmotionalListNo = 0;
  // The list in use.
  int32_t listNoToGo = 0;

  static void Reflect(TypeBuilder<ShowNativeChartboost>& t);

  void OnEnable() override;
};

}  // namespace tw
