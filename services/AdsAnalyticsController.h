#pragma once
// The one place the ad layer reports what happened to an ad: which full-screen kind showed, which
// banner slot showed, what an impression earned. Each report becomes named events for Firebase
// Analytics (once Firebase is ready), GameAnalytics and ByteBrew; paid impressions become
// "ad_impression" events for GameAnalytics and ByteBrew. Nothing is sent, or queued, while the
// ad facade reports no internet. Single instance (Singleton); runs on the thread the ad adapters
// deliver their callbacks on (the main thread).

#include <string>

#include "platform/sdk/admob/AdmobAdValue.h"
#include "platform/sdk/admob/AdmobResponseInfo.h"
#include "platform/sdk/max/MaxSdkAdInfo.h"
#include "util/Singleton.h"

namespace tw {

class AdsAnalyticsController : public Singleton<AdsAnalyticsController> {
 public:
  // Full-screen ad kinds; each value's name is its event name.
  enum class AdType {
    admob_appopen = 0,
    admob_interstitial = 1,
    admob_interstitial_asrewarded = 2,
    admob_rewarded = 3,
    admob_rewarded_interstitial = 4,
    mediated_appopen = 5,
    mediated_interstitial = 6,
    mediated_interstitial_adrewarded = 7,
    mediated_rewarded = 8,
    mediated_rewarded_interstitial = 9,
  };
  // Banner slots: the first unit and the second of the dual layout.
  enum class BannerAdTypes { _first = 0, _second = 1 };

  static void Reflect(TypeBuilder<AdsAnalyticsController>& t);

  // The event name of a kind / slot ("admob_interstitial", "_second"); "" outside the enumeration.
  static std::string NameOf(AdType type);
  static std::string NameOf(BannerAdTypes type);

  // The kind's name as a named event.
  void AdAnalysis(AdType type);
  // "ad_banner_mediated" / "ad_banner_admob_single" / "ad_banner_admob_double" + the slot's name.
  void AdAnalysis(BannerAdTypes type);
  // `eventName` as a named event.
  void SendCustomEvent(const std::string& eventName);
  // A MAX paid impression (`adString` is not read); nothing when `adInfo` is null.
  void PaidAdAnalytics(const std::string& adString, const MaxSdkAdInfo* adInfo);
  // An AdMob paid impression of the ad unit `adString`; nothing when `info` or `adValue` is null.
  void PaidAdAnalytics(const std::string& adString, const AdmobResponseInfo* info, const AdmobAdValue* adValue);

 private:
  // The ad facade's internet check (no facade: nothing is sent).
  bool Online() const;
  // The named-event fan-out.
  void AdAnalysis(const std::string& eventName);
  // Running AdMob revenue per ad unit under "tROAS" + adString, reset once it reaches 0.01.
  void AddToRevenueTotal(const std::string& adString, int64_t micros);
};

}  // namespace tw
