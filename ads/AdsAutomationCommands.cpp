// Automation commands of the ad layer: `network` (reachability) and `ads.state` (the facade).

#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "platform/automation/AutomationServer.h"
#include "platform/net/WebService.h"

namespace tw {
namespace {

Json NetworkState(WebService& web) {
  const std::optional<bool> forced = web.reachability().Override();
  return Json{{"reachable", web.IsReachable()}, {"override", forced ? Json(*forced) : Json("auto")}};
}

// {reachable: true | false | "auto"} forces or releases the answer; without it, reads the state.
Json NetworkCommand(Engine& engine, const Json& request) {
  WebService& web = engine.GetService<WebService>();
  if (request.contains("reachable")) {
    const Json& value = request.at("reachable");
    if (value.is_boolean()) web.reachability().SetOverride(value.get<bool>());
    else if ((value.is_string() && value.get<std::string>() == "auto") || value.is_null())
      web.reachability().SetOverride(std::nullopt);
    else throw AutomationError("reachable must be true, false or \"auto\"");
  }
  return NetworkState(web);
}

Json AdsStateCommand(Engine& engine, const Json& request) {
  (void)engine;
  (void)request;
  ShowAdsController* f = ShowAdsController::Instance();
  if (!f) throw AutomationError("no ShowAdsController in the loaded scenes");
  const ShowAdsFlag_ServerDownload* download = ShowAdsFlag_ServerDownload::Instance();
  Json state{
      {"showInterstitialAdsFlag", f->showInterstitialAdsFlag},
      {"showAppOpenAdsFlag", f->showAppOpenAdsFlag},
      {"showRewardedAdsFlag", f->showRewardedAdsFlag},
      {"showBannerAdsFlag", f->showBannerAdsFlag},
      {"showCustomNativeAdsFlag", f->showCustomNativeAdsFlag},
      {"doShowMediatedBanner", f->doShowMediatedBanner},
      {"doShowMediatedAppOpen", f->doShowMediatedAppOpen},
      {"doShowAppOpenAfterAd", f->doShowAppOpenAfterAd},
      {"doShowInGameAds", f->doShowInGameAds},
      {"inGameAdsDelayTime", f->inGameAdsDelayTime},
      {"isAdmobLimited", f->isAdmobLimited},
      {"doShowAdsOnVehiclePickup", f->doShowAdsOnVehiclePickup},
      {"interstitialAdDelayTime", f->interstitialAdDelayTime},
      {"rewardedAdDelayTime", f->rewardedAdDelayTime},
      {"lastTimeInterstitialAdCalled", f->lastTimeInterstitialAdCalled},
      {"lastTimeRewardedInterstitialAdCalled", f->lastTimeRewardedInterstitialAdCalled},
      {"lastTimeAppOpenAdCalled", f->lastTimeAppOpenAdCalled},
      {"bannerCountType", static_cast<int>(f->bannerCountType)},
      {"isCurrentCallIsRewardedCall", f->isCurrentCallIsRewardedCall},
      {"isApplicationPaused", f->isApplicationPaused},
      {"bannerLoadCount", f->bannerLoadCount},
      {"isFirstAppOpenAdShown", ShowAdsController::isFirstAppOpenAdShown},
      {"gatePassed", f->isInitialAdsCallForAllNetworksAlreadyCalled},
      {"internet", ShowAdsController::IsInternetAvailable()},
      {"notAvailablePanelShown",
       f->adNotAvailableCanvasInstance && f->adNotAvailableCanvasInstance->activeInHierarchy()},
  };
  if (download) {
    state["configuration"] = Json{{"dataDownloadedFromServerFlag", download->dataDownloadedFromServerFlag},
                                  {"attemptCounter", download->attemptCounter},
                                  {"updateCounter", download->updateCounter}};
  }
  return state;
}

}  // namespace

TW_AUTOMATION_COMMAND("network", NetworkCommand);
TW_AUTOMATION_COMMAND("ads.state", AdsStateCommand);

}  // namespace tw
