/*
 * Turns a component being enabled, or a direct call, into ad requests on ShowAdsController,
 * passing along whether AdMob goes first. For a request that counts as rewarded, the reward id is
 * written to the shared RewardedAdPayout::currentRewardedAdId before the facade is called, so the
 * id is in place ahead of the ad. Without a facade the request ends in a warning.
 */
#include "ads/AdCaller.h"

#include "ads/RewardedAdPayout.h"
#include "ads/ShowAdsController.h"
#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(AdCaller);

void AdCaller::Reflect(TypeBuilder<AdCaller>& t) {
  t.Field("doForceToPlayAdmobAd", &AdCaller::doForceToPlayAdmobAd)
      .Field("doShowStaticAdOnEnable", &AdCaller::doShowStaticAdOnEnable)
      .Field("doShowRewardedAdOnEnable", &AdCaller::doShowRewardedAdOnEnable)
      .Field("currentRewardedAdId", &AdCaller::currentRewardedAdId)
      .Method("ShowStaticAd", &AdCaller::ShowStaticAd)
      .Method("ShowRewardedAd", &AdCaller::ShowRewardedAd);
}

void AdCaller::OnEnable() {
  // With both flags set, the interstitial is requested before the rewarded ad.
  if (doShowStaticAdOnEnable) ShowStaticAd(false);
  if (doShowRewardedAdOnEnable) ShowRewardedAd();
}

void AdCaller::ShowStaticAd(bool doConsiderAsRewardedAd) {
  // A plain interstitial leaves the shared id as it was.
  if (doConsiderAsRewardedAd) RewardedAdPayout::currentRewardedAdId = currentRewardedAdId;
  ShowAdsController* facade = ShowAdsController::Instance();
  if (!facade) {
    Log::Warning("AdCaller on '" + name() + "': no ShowAdsController in the loaded scenes; no ad requested");
    return;
  }
  facade->ShowInterstitialAd(doForceToPlayAdmobAd, doConsiderAsRewardedAd);
}

void AdCaller::ShowRewardedAd() {
  RewardedAdPayout::currentRewardedAdId = currentRewardedAdId;
  ShowAdsController* facade = ShowAdsController::Instance();
  if (!facade) {
    Log::Warning("AdCaller on '" + name() + "': no ShowAdsController in the loaded scenes; no ad requested");
    return;
  }
  facade->ShowRewardedAd(doForceToPlayAdmobAd);
}

}  // namespace tw
