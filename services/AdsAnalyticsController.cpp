/*
 * Sends ad events and paid-impression reports to the analytics SDKs, and keeps a running AdMob
 * revenue total per ad string in the preferences. Calls that name an ad event check Online first,
 * then pass the finished name to the string AdAnalysis, which does not check again. Paid
 * impressions go to ByteBrew as text and to GameAnalytics as JSON with a numeric value. Whatever
 * is reported while offline is dropped, not queued.
 */
#include "services/AdsAnalyticsController.h"

#include <charconv>
#include <map>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/sdk/firebase/FirebaseSdk.h"
#include "services/AdFacadeLink.h"
#include "services/ByteBrewManager.h"
#include "services/CrashlyticsInit.h"
#include "services/GameAnalyticsController.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(AdsAnalyticsController);

namespace {

// The shortest text that reads back as the same number ("0.0012", "1e-05").
template <class T>
std::string NumberText(T value) {
  // 64 characters hold the shortest form of any float or double. to_chars writes no terminating
  // zero, so the string's end comes from result.ptr.
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

void AdsAnalyticsController::Reflect(TypeBuilder<AdsAnalyticsController>& t) {
  Singleton::Reflect(t);
  t.Method("SendCustomEvent", &AdsAnalyticsController::SendCustomEvent);
}

std::string AdsAnalyticsController::NameOf(AdType type) {
  switch (type) {
    case AdType::admob_appopen:
      return "admob_appopen";
    case AdType::admob_interstitial:
      return "admob_interstitial";
    case AdType::admob_interstitial_asrewarded:
      return "admob_interstitial_asrewarded";
    case AdType::admob_rewarded:
      return "admob_rewarded";
    case AdType::admob_rewarded_interstitial:
      return "admob_rewarded_interstitial";
    case AdType::mediated_appopen:
      return "mediated_appopen";
    case AdType::mediated_interstitial:
      return "mediated_interstitial";
    case AdType::mediated_interstitial_adrewarded:
      return "mediated_interstitial_adrewarded";
    case AdType::mediated_rewarded:
      return "mediated_rewarded";
    case AdType::mediated_rewarded_interstitial:
      return "mediated_rewarded_interstitial";
  }
  // Reached by a value that matches no case, such as a stray integer cast to the enum. AdAnalysis
  // takes the empty name as a sign to log and send nothing.
  return "";
}

std::string AdsAnalyticsController::NameOf(BannerAdTypes type) {
  switch (type) {
    case BannerAdTypes::_first:
      return "_first";
    case BannerAdTypes::_second:
      return "_second";
  }
  return "";
}

// A missing facade counts as offline. A true result therefore also means that Find returned an
// object, which the banner overload relies on.
bool AdsAnalyticsController::Online() const {
  if (!AdFacadeLink::Find()) return false;
  return AdFacadeLink::IsInternetAvailable();
}

void AdsAnalyticsController::AdAnalysis(AdType type) {
  if (!Online()) return;
  std::string name = NameOf(type);
  if (name.empty()) {
    Log::Error("AdsAnalyticsController: ad kind " + std::to_string(static_cast<int>(type)) + " has no name; not sent");
    return;
  }
  AdAnalysis(name);
}

void AdsAnalyticsController::AdAnalysis(BannerAdTypes type) {
  if (!Online()) return;
  std::string slot = NameOf(type);
  if (slot.empty()) {
    Log::Error("AdsAnalyticsController: banner slot " + std::to_string(static_cast<int>(type)) +
               " has no name; not sent");
    return;
  }
  std::string prefix;
  // Find is not null here because Online has just succeeded. The layout's prefix and the slot's
  // name join into one event, for example "ad_banner_mediated_first".
  switch (AdFacadeLink::Find()->CurrentBannerLayout()) {
    case AdFacadeLink::BannerLayout::Mediated:
      prefix = "ad_banner_mediated";
      break;
    case AdFacadeLink::BannerLayout::AdmobSingle:
      prefix = "ad_banner_admob_single";
      break;
    case AdFacadeLink::BannerLayout::AdmobDual:
      prefix = "ad_banner_admob_double";
      break;
  }
  AdAnalysis(prefix + slot);
}

void AdsAnalyticsController::SendCustomEvent(const std::string& eventName) {
  if (!Online()) return;
  AdAnalysis(eventName);
}

// Callers must have checked Online. Firebase is used only once its app exists, and it has a try
// block of its own so that a failure there does not keep the event from the other two SDKs.
void AdsAnalyticsController::AdAnalysis(const std::string& eventName) {
  CrashlyticsInit* firebase = CrashlyticsInit::Instance();
  if (firebase && firebase->app) {
    try {
      FirebaseSdk::Of(engine()).LogEvent(eventName);
    } catch (const std::exception& e) {
      Log::Error(std::string("AdsAnalyticsController: Firebase event '") + eventName + "' failed: " + e.what());
    }
  }
  try {
    if (GameAnalyticsController* ga = GameAnalyticsController::Instance()) ga->SendCustomEvent(eventName);
    if (ByteBrewManager* byteBrew = ByteBrewManager::Instance()) byteBrew->SendCustomEvent(eventName);
  } catch (const std::exception& e) {
    Log::Error(std::string("AdsAnalyticsController: event '") + eventName + "' failed: " + e.what());
  }
}

void AdsAnalyticsController::PaidAdAnalytics(const std::string&, const MaxSdkAdInfo* adInfo) {
  if (!Online() || !adInfo) return;
  try {
    std::map<std::string, std::string> text = {{"ad_platform", "max"},
                                               {"ad_source", adInfo->networkName},
                                               {"ad_unit_name", adInfo->adUnitIdentifier},
                                               {"ad_format", adInfo->adFormat},
                                               {"currency", "USD"},
                                               {"value", NumberText(adInfo->revenue)}};
    if (ByteBrewManager* byteBrew = ByteBrewManager::Instance()) byteBrew->SendCustomEvent("ad_impression", text);
    Json fields = Json::object();
    for (const auto& [k, v] : text) fields[k] = v;
    // Replaces the text copied by the loop with the number itself, so GameAnalytics receives
    // 0.0012 where ByteBrew received "0.0012".
    fields["value"] = adInfo->revenue;
    if (GameAnalyticsController* ga = GameAnalyticsController::Instance()) ga->SendCustomEvent("ad_impression", fields);
  } catch (const std::exception& e) {
    Log::Error(std::string("AdsAnalyticsController: MAX paid impression failed: ") + e.what());
  }
}

void AdsAnalyticsController::PaidAdAnalytics(const std::string& adString, const AdmobResponseInfo* info,
                                             const AdmobAdValue* adValue) {
  if (!Online() || !adValue || !info) return;
  // Counted before the try block, so the total grows even when the report below fails for want of
  // an adapter.
  AddToRevenueTotal(adString, adValue->value);
  try {
    const AdmobAdapterResponseInfo* adapter = info->GetLoadedAdapterResponseInfo();
    // Caught below, so a response without a loaded adapter is logged and neither SDK gets the
    // impression.
    if (!adapter) throw std::runtime_error("the response names no loaded adapter");
    // The amount stays in micro-units; AdMob's currency code is not used.
    std::map<std::string, std::string> text = {
        {"ad_platform", "admob"}, {"ad_source", "admob"}, {"ad_unit_name", adapter->adSourceInstanceName},
        {"ad_format", adString},  {"currency", "USD"},    {"value", std::to_string(adValue->value)}};
    if (ByteBrewManager* byteBrew = ByteBrewManager::Instance()) byteBrew->SendCustomEvent("ad_impression", text);
    Json fields = Json::object();
    for (const auto& [k, v] : text) fields[k] = v;
    fields["value"] = adValue->value;
    if (GameAnalyticsController* ga = GameAnalyticsController::Instance()) ga->SendCustomEvent("ad_impression", fields);
  } catch (const std::exception& e) {
    Log::Error(std::string("AdsAnalyticsController: AdMob paid impression failed: ") + e.what());
  }
}

// Each ad string has its own total, stored as text in whole currency units; a key not yet stored
// reads as "0". The incoming amount is in millionths, so 2500 adds 0.0025.
void AdsAnalyticsController::AddToRevenueTotal(const std::string& adString, int64_t micros) {
  PreferenceStore& prefs = engine().prefs();
  const std::string key = std::string(PrefsKeys::kTroasPrefix) + adString;
  std::string stored = prefs.GetString(key, "0");
  float total = 0.0f;
  auto result = std::from_chars(stored.data(), stored.data() + stored.size(), total);
  // Checking the end pointer also rejects text that only begins with a number, such as "0.5x",
  // which from_chars alone would read as 0.5.
  if (result.ec != std::errc() || result.ptr != stored.data() + stored.size()) {
    // A damaged total starts over instead of ending the paid report.
    Log::Error("AdsAnalyticsController: stored " + key + " '" + stored + "' is not a number; counted from 0");
    total = 0.0f;
  }
  total += static_cast<float>(micros) / 1000000.0f;
  // A total that reaches 0.01 is stored as "0" and the count begins again: 0.0085 plus 0.0025
  // makes 0.011 and resets, while 0.004 plus 0.0025 is kept as about 0.0065.
  prefs.SetString(key, total >= 0.01f ? "0" : NumberText(total));
}

}  // namespace tw
