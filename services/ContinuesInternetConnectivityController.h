#pragma once
// Watches the device's network reachability every few seconds: when it is gone, freezes the game
// (time scale 0) and shows the offline screen; when it is back, hides the screen, restores the
// time scale it found and asks the ad facade for an interstitial. The period counts frames (the
// physics step is added each frame), so checks go on while the game is frozen. Single instance
// (Singleton); main thread only.

#include "platform/runtime/Engine.h"
#include "util/Singleton.h"

namespace tw {

class ContinuesInternetConnectivityController : public Singleton<ContinuesInternetConnectivityController> {
 public:
  float waitTimeToCheck = 5.0f;                // check period, in physics-step units (250 frames at 0.02 s)
  Ref<GameObject> internetConnectivityCanvas;  // the offline screen; its active state is the offline state
  float timeCounter = 0.0f;                    // accumulated since the last check
  float lastTimeScale = 1.0f;                  // time scale saved when the screen was shown

  static void Reflect(TypeBuilder<ContinuesInternetConnectivityController>& t);

  void Update() override;
};

}  // namespace tw
