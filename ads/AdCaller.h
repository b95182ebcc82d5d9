#pragma once
// Placed on UI panels and buttons: asks the ad facade for an interstitial when the panel opens,
// and for a rewarded ad when told (button presses). Main thread only.

#include <cstdint>

#include "platform/runtime/Engine.h"

namespace tw {

class AdCaller : public Component {
 public:
  bool doForceToPlayAdmobAd = true;       // try AdMob first
  bool doShowStaticAdOnEnable = true;     // request an interstitial whenever enabled
  bool doShowRewardedAdOnEnable = false;  // request a rewarded ad whenever enabled
  int32_t currentRewardedAdId = 9999;     // reward id handed to the coin holder before a rewarded request

  static void Reflect(TypeBuilder<AdCaller>& t);

  void OnEnable() override;

  // Interstitial request; with doConsiderAsRewardedAd the reward id is handed over first.
  void ShowStaticAd(bool doConsiderAsRewardedAd);
  // Hands over the reward id, then asks for a rewarded ad.
  void ShowRewardedAd();
};

}  // namespace tw
