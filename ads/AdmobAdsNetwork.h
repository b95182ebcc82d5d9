#pragma once
// What the ad facade needs from the AdMob adapter. The adapter is a scene component that also
// derives from this interface; the facade finds it by type among the loaded objects, so none has
// to register. Every operation runs on the main thread.

#include <functional>
#include <optional>

namespace tw {

class AdmobAdsNetwork {
 public:
  // App states reported by the SDK's app-state notifier.
  enum class AppState { Foreground, Background };
  // Receives app-state changes on the main thread.
  using AppStateListener = std::function<void(AppState)>;

  virtual ~AdmobAdsNetwork() = default;

  // No value before initialising started, false while initialising, true once ready.
  virtual std::optional<bool> IsAdmobInitialized() const = 0;
  // The consent SDK's information is updated and its form, if one was required, answered.
  virtual bool ConsentGathered() const { return true; }

  // The interstitial the adapter holds, read without starting a load.
  enum class HeldInterstitial { None, NotShowable, Showable };
  virtual HeldInterstitial HeldInterstitialState() const { return HeldInterstitial::None; }

  // Readiness checks; each starts a new load when it answers false.
  virtual bool IsInterstitialAdAvailable() = 0;
  virtual bool IsRewardedInterstitialAdAvailable() = 0;
  virtual bool IsAppOpenReadyToShow() = 0;

  // Show operations; the adapter re-checks readiness and stamps the facade's last-shown time.
  virtual void ShowInterstitialAd() = 0;
  virtual void ShowRewardedInterstitialAd() = 0;
  virtual void ShowAppOpenAd() = 0;
  // Starts loading an app-open ad.
  virtual void LoadAppOpenAd() = 0;

  // Banners: a requested banner view shows itself once loaded.
  virtual void RequestBannerAd() = 0;
  virtual void ShowBannerAd() = 0;
  virtual void HideBannerAd() = 0;
  virtual void DestroyBannerAd() = 0;

  // Height in pixels of banner view `index` (0 = top right, 1 = top left); none while that view
  // has not been requested.
  virtual std::optional<float> BannerViewHeightPixels(int index) const = 0;
  // Share of the screen width a single banner takes, percent.
  virtual float ScreenPercentage() const = 0;

  // Replaces the listener of the SDK's app-state notifier (an empty function unsubscribes).
  virtual void SetAppStateListener(AppStateListener listener) = 0;
};

}  // namespace tw
