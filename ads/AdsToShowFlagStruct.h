#pragma once
// One entry of the server ad configuration document: the switches and delays for one app, keyed by
// its store identifier. Defaults are what an entry holds when a key is absent.

#include <string>

#include "platform/json/JsonFields.h"

namespace tw {

struct AdsToShowFlagStruct {
  std::string BundleId;                        // the app this entry is for
  bool ShowAdsFlag = false;                    // -> showInterstitialAdsFlag
  bool DoShowMediatedBanner = false;           // -> doShowMediatedBanner
  bool DoShowMediatedAppOpen = false;          // -> doShowMediatedAppOpen
  bool DoShowAppOpenAfterAd = false;           // -> doShowAppOpenAfterAd
  bool ShowCustomNativeAdsFlag = false;        // -> showCustomNativeAdsFlag
  bool ShowBannerAdsFlag = true;               // -> showBannerAdsFlag
  bool ShowAppOpenAdsFlag = true;              // -> showAppOpenAdsFlag
  bool ShowRewardedAdsFlag = true;             // -> showRewardedAdsFlag
  bool ShowInGameAds = true;                   // -> doShowInGameAds
  std::string InGameAdsDelayTime = "120";      // decimal integer seconds -> inGameAdsDelayTime
  bool IsAdmobLimited = false;                 // -> isAdmobLimited
  bool DoShowAdsOnVehiclePickup = true;        // -> doShowAdsOnVehiclePickup
  std::string BundleVersionCode;               // app version for which all ads are switched off
  std::string InterstitialAdDelayTime = "10";  // decimal integer seconds -> interstitialAdDelayTime
  std::string RewardedAdDelayTime = "30";      // decimal integer seconds -> rewardedAdDelayTime

  static void Describe(JsonFields<AdsToShowFlagStruct>& f) {
    f.Field("BundleId", &AdsToShowFlagStruct::BundleId)
        .Field("ShowAdsFlag", &AdsToShowFlagStruct::ShowAdsFlag)
        .Field("DoShowMediatedBanner", &AdsToShowFlagStruct::DoShowMediatedBanner)
        .Field("DoShowMediatedAppOpen", &AdsToShowFlagStruct::DoShowMediatedAppOpen)
        .Field("DoShowAppOpenAfterAd", &AdsToShowFlagStruct::DoShowAppOpenAfterAd)
        .Field("ShowCustomNativeAdsFlag", &AdsToShowFlagStruct::ShowCustomNativeAdsFlag)
        .Field("ShowBannerAdsFlag", &AdsToShowFlagStruct::ShowBannerAdsFlag)
        .Field("ShowAppOpenAdsFlag", &AdsToShowFlagStruct::ShowAppOpenAdsFlag)
        .Field("ShowRewardedAdsFlag", &AdsToShowFlagStruct::ShowRewardedAdsFlag)
        .Field("ShowInGameAds", &AdsToShowFlagStruct::ShowInGameAds)
        .Field("InGameAdsDelayTime", &AdsToShowFlagStruct::InGameAdsDelayTime)
        .Field("IsAdmobLimited", &AdsToShowFlagStruct::IsAdmobLimited)
        .Field("DoShowAdsOnVehiclePickup", &AdsToShowFlagStruct::DoShowAdsOnVehiclePickup)
        .Field("BundleVersionCode", &AdsToShowFlagStruct::BundleVersionCode)
        .Field("InterstitialAdDelayTime", &AdsToShowFlagStruct::InterstitialAdDelayTime)
        .Field("RewardedAdDelayTime", &AdsToShowFlagStruct::RewardedAdDelayTime);
  }
};

}  // namespace tw
