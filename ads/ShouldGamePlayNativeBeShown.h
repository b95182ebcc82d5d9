#pragma once
// Shows its cross-promotion panel exactly when the ad facade's showCustomNativeAdsFlag is set,
// each time the component becomes enabled. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class ShouldGamePlayNativeBeShown : public Component {
 public:
  Ref<GameObject> customGamePlayNativePanel;  // the panel switched on or off

  static void Reflect(TypeBuilder<ShouldGamePlayNativeBeShown>& t);

  void OnEnable() override;
  // Deactivates the panel.
  void HideIcons();
};

}  // namespace tw
