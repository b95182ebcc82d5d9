#pragma once
// The AdMob SDK as this build simulates it. Ads come from the development ad server through the
// engine's WebService (AdFetcher), so fill, failures and being offline take the real network
// path; a load completes `loadLatency` seconds after it was asked for on the SDK's clock (see
// SimulatedAdSdk), and no earlier than the server's answer has arrived. A full-screen ad once
// shown opens, records its impression and pays at once, pays its reward after `rewardSeconds` and
// closes by itself after `displaySeconds` (0: it waits for CloseShownAd, pressed by the UI that
// draws it or by the automation). App-open ads expire `appOpenLifetime` seconds after loading.
// Banner views show once loaded unless hidden and reload every `bannerRefreshSeconds`; a hidden
// view stays hidden. The app-state notifier follows the app going to the background and back
// (Engine::inBackground), not the pauses of the app's own screens such as a full-screen ad.
//
// Threads: events run on the SDK's callback thread until SetRaiseAdEventsOnMainThread(true), then
// on the main thread; either way they are raised at a frame start, so a headless run raises the
// same events in the same frames. Ad unit ids are logged masked only.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ShownBanner.h"
#include "platform/sdk/SimulatedAdSdk.h"
#include "platform/sdk/admob/AdmobSdk.h"

namespace tw {

struct SimulatedAdmobAdState;
struct SimulatedAdmobBannerState;

class SimulatedAdmob final : public AdmobSdk, public SimulatedAdSdk {
 public:
  static constexpr const char* kName = "AdMob";

  // The simulation's settings; seconds are on the SDK's clock.
  struct Config {
    double initLatency = 0.3;     // Initialize to its callback
    bool initFails = false;       // initialisation completes without status
    double loadLatency = 0.5;     // a load to its callback
    double displaySeconds = 5.0;  // a full-screen ad closes by itself after this; 0 waits for a close
    double rewardSeconds = 4.0;   // a rewarded ad pays after this long on screen
    double appOpenLifetime = 4.0 * 3600.0;
    double bannerRefreshSeconds = 60.0;  // 0 no refresh
    int fullScreenWidth = 480;           // creative size of full-screen ads, pixels
    int fullScreenHeight = 320;
  };

  explicit SimulatedAdmob(Engine& engine);
  ~SimulatedAdmob() override;

  // --- AdmobSdk ---
  void SetiOSAppPauseOnBackground(bool pause) override;
  void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
  bool RaiseAdEventsOnMainThread() const override;
  void SetRequestConfiguration(const AdmobRequestConfiguration& configuration) override;
  AdmobRequestConfiguration GetRequestConfiguration() const override;
  void Initialize(InitializationCallback onComplete) override;
  AdmobAppStateNotifier& AppStateNotifier() override { return appState_; }
  std::shared_ptr<AdmobBannerView> CreateBannerView(const std::string& adUnitId, AdmobAdSize size,
                                                    AdmobAdPosition position) override;
  void LoadInterstitialAd(const std::string& adUnitId, const AdmobAdRequest& request,
                          LoadCallback<AdmobInterstitialAd> onLoaded) override;
  void LoadRewardedAd(const std::string& adUnitId, const AdmobAdRequest& request,
                      LoadCallback<AdmobRewardedAd> onLoaded) override;
  void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdmobAdRequest& request,
                                  LoadCallback<AdmobRewardedInterstitialAd> onLoaded) override;
  void LoadAppOpenAd(const std::string& adUnitId, const AdmobAdRequest& request,
                     LoadCallback<AdmobAppOpenAd> onLoaded) override;

  // --- simulation (any thread) ---
  void SetConfig(const Config& config);
  Config config() const;
  // The screen banner sizes are measured on (default 1280 pixels wide at 160 dpi).
  void SetScreen(int widthPixels, float dpi);
  // SetScreen has been called.
  bool screenSet() const;
  // Closes the full-screen ad on screen (its close event follows at the next frame start); false when none is up.
  bool CloseShownAd();
  // Clicks the full-screen ad on screen; false when none is up or it was clicked already.
  bool ClickShownAd();
  // The live banner views.
  std::vector<ShownBanner> banners() const;
  bool initialized() const;
  int initializeCalls() const;
  bool iOSAppPauseOnBackground() const;

  void EndFrame() override;

 private:
  friend class SimulatedAdmobBannerView;
  template <class>
  friend class SimulatedAdmobFullScreenAd;

  enum class InitState { NotStarted, Initializing, Ready };

  // Loads a full-screen ad of `format` whose object `make` builds from the loaded state.
  template <class Ad, class Make>
  void LoadFullScreen(const char* format, const std::string& adUnitId, LoadCallback<Ad> onLoaded, Make make);
  // The ad objects' side of their calls.
  bool CanShow(const SimulatedAdmobAdState& state) const;
  void Show(const std::shared_ptr<SimulatedAdmobAdState>& state, std::weak_ptr<AdmobFullScreenAd> ad,
            std::function<void(const AdmobReward&)> onReward);
  void Destroy(SimulatedAdmobAdState& state);
  void LoadBanner(const std::shared_ptr<SimulatedAdmobBannerState>& state, std::weak_ptr<AdmobBannerView> view);
  void ShowBanner(const std::shared_ptr<SimulatedAdmobBannerState>& state, std::weak_ptr<AdmobBannerView> view,
                  bool visible);
  void DestroyBanner(const std::shared_ptr<SimulatedAdmobBannerState>& state);
  float BannerPixels(const SimulatedAdmobBannerState& state, bool height) const;
  // Main thread: sends a banner's request (a load or a refresh).
  void FetchBanner(const std::shared_ptr<SimulatedAdmobBannerState>& state, std::weak_ptr<AdmobBannerView> view,
                   double requestedAt);
  // Queues the close of show `showId`.
  void QueueClose(uint64_t showId, std::shared_ptr<SimulatedAdmobAdState> state, std::weak_ptr<AdmobFullScreenAd> ad,
                  double due);
  bool IsTestDevice() const;
  int BannerWidthDp(const AdmobAdSize& size) const;
  int BannerHeightDp(const AdmobAdSize& size) const;
  // Refreshes the banners whose time has come.
  void Step(double now) override;

  std::shared_ptr<std::atomic<SimulatedAdmob*>> owner_;  // read by the ad objects; null once this SDK is gone
  mutable std::mutex mutex_;                             // guards everything below and the ad objects' states
  Config config_;
  AdmobRequestConfiguration requestConfiguration_;
  bool iOSAppPause_ = false;
  InitState initState_ = InitState::NotStarted;
  std::vector<InitializationCallback> initCallbacks_;
  int initializeCalls_ = 0;
  int screenWidthPx_ = 1280;
  float screenDpi_ = 160.0f;
  bool screenSet_ = false;
  struct BannerEntry {
    std::weak_ptr<AdmobBannerView> view;
    std::shared_ptr<SimulatedAdmobBannerState> state;
  };
  std::vector<BannerEntry> banners_;
  // The ad on screen, for CloseShownAd and ClickShownAd.
  std::shared_ptr<SimulatedAdmobAdState> shownState_;
  std::weak_ptr<AdmobFullScreenAd> shownAd_;
  AdmobAppStateNotifier appState_;
  bool lastPaused_ = false;  // main thread only
};

}  // namespace tw
