#pragma once
// The AppLovin MAX SDK as the MAX adapter uses it: the SDK key, initialisation and its event,
// load / is-ready / show per ad unit for interstitial, rewarded and app-open ads, banners created
// at a position with a background colour and automatic refresh, the mediation debugger, and the
// per-format events. Reached through AdSdks.
//
// Threads: every event is raised on the SDK's own thread, never the main thread, as the phone SDK
// may; calls may come from the main thread or from inside an event handler.

#include <string>

#include "platform/runtime/Event.h"
#include "platform/sdk/max/MaxAdCallbacks.h"
#include "platform/sdk/max/MaxBannerPosition.h"
#include "platform/sdk/max/MaxMediationDebuggerReport.h"
#include "platform/sdk/max/MaxSdkConfiguration.h"

namespace tw {

class MaxSdk {
 public:
  virtual ~MaxSdk() = default;

  // --- the SDK ---
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Starts the SDK (needs the key); onSdkInitialized follows once it is up.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  // --- full-screen ads, per ad unit; a show with no ready ad raises onAdDisplayFailed ---
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "") = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "") = 0;
  virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
  virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = "") = 0;

  // --- banners: created hidden and loading, with automatic refresh on; shown by ShowBanner ---
  virtual void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, MaxColor color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;
  virtual void StartBannerAutoRefresh(const std::string& adUnitId) = 0;
  virtual void StopBannerAutoRefresh(const std::string& adUnitId) = 0;

  // --- the mediation debugger ---
  // Opens the debugger screen (drawn by the UI side from MediationDebugger()).
  virtual void ShowMediationDebugger() = 0;
  virtual MaxMediationDebuggerReport MediationDebugger() const = 0;

  // --- events ---
  Event<const MaxSdkConfiguration&> onSdkInitialized;
  MaxFullScreenAdCallbacks interstitial;
  MaxRewardedAdCallbacks rewarded;
  MaxFullScreenAdCallbacks appOpen;
  MaxBannerCallbacks banner;
};

}  // namespace tw
