#pragma once
// The AppLovin MAX SDK as this build simulates it. Ads come from the development ad server through
// the engine's WebService (AdFetcher), so fill, failures and being offline take the real network
// path; a load completes `loadLatency` seconds after it was asked for on the SDK's clock (see
// SimulatedAdSdk), and no earlier than the server's answer has arrived. A shown ad is displayed and
// pays its revenue at once, a rewarded one pays its reward after `rewardSeconds`, and it hides by
// itself after `displaySeconds` (0: it waits for CloseShownAd, pressed by the UI or the
// automation). App-open ads expire `appOpenLifetime` seconds after loading. Banners are created
// hidden, load at once and, while automatic refresh is on (the default), load a new creative every
// `bannerRefreshSeconds`, raising their loaded event each time; a hidden banner stays hidden.
//
// Threads: every event is raised on the SDK's callback thread while the main thread waits at its
// frame start, so handlers run off the main thread (as on the phone) and a headless run still
// raises the same events in the same frames. The SDK key and ad unit ids are logged masked only.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/ShownBanner.h"
#include "platform/sdk/SimulatedAdSdk.h"
#include "platform/sdk/max/MaxSdk.h"

namespace tw {

class SimulatedMax final : public MaxSdk, public SimulatedAdSdk {
 public:
  static constexpr const char* kName = "MAX";
  static constexpr const char* kSdkVersion = "12.6.1-simulated";

  // The simulation's settings; seconds are on the SDK's clock.
  struct Config {
    double initLatency = 0.5;     // InitializeSdk to its event
    double loadLatency = 0.5;     // a load to its event
    double displaySeconds = 5.0;  // a full-screen ad hides by itself after this; 0 waits for a close
    double rewardSeconds = 4.0;   // a rewarded ad pays after this long on screen
    double appOpenLifetime = 4.0 * 3600.0;
    double bannerRefreshSeconds = 30.0;  // automatic refresh interval
    int fullScreenWidth = 480;           // creative sizes, pixels
    int fullScreenHeight = 320;
    int bannerWidth = 320;
    int bannerHeight = 50;
    std::string countryCode = "US";
  };

  explicit SimulatedMax(Engine& engine);
  ~SimulatedMax() override;

  // --- MaxSdk ---
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_.load(); }
  void LoadInterstitial(const std::string& adUnitId) override { Load(Format::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override {
    return IsReady(Format::Interstitial, adUnitId);
  }
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "") override {
    Show(Format::Interstitial, adUnitId, placement);
  }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(Format::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override { return IsReady(Format::Rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "") override {
    Show(Format::Rewarded, adUnitId, placement);
  }
  void LoadAppOpenAd(const std::string& adUnitId) override { Load(Format::AppOpen, adUnitId); }
  bool IsAppOpenAdReady(const std::string& adUnitId) const override { return IsReady(Format::AppOpen, adUnitId); }
  void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = "") override {
    Show(Format::AppOpen, adUnitId, placement);
  }
  void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, MaxColor color) override;
  void ShowBanner(const std::string& adUnitId) override { SetBannerVisible(adUnitId, true); }
  void HideBanner(const std::string& adUnitId) override { SetBannerVisible(adUnitId, false); }
  void DestroyBanner(const std::string& adUnitId) override;
  void StartBannerAutoRefresh(const std::string& adUnitId) override { SetAutoRefresh(adUnitId, true); }
  void StopBannerAutoRefresh(const std::string& adUnitId) override { SetAutoRefresh(adUnitId, false); }
  void ShowMediationDebugger() override;
  MaxMediationDebuggerReport MediationDebugger() const override;

  // --- simulation (any thread) ---
  void SetConfig(const Config& config);
  Config config() const;
  // Hides the full-screen ad on screen (its hidden event follows at the next frame start); false when none is up.
  bool CloseShownAd();
  // Clicks the full-screen ad on screen; false when none is up or it was clicked already.
  bool ClickShownAd();
  // Closes the mediation debugger screen.
  void HideMediationDebugger();
  // The mediation debugger screen is open (cheaper than the whole report).
  bool mediationDebuggerShowing() const;
  // The banners created and not destroyed.
  std::vector<ShownBanner> banners() const;

 private:
  enum class Format { Interstitial, Rewarded, AppOpen, Banner };
  enum class UnitState { Idle, Loading, Ready, Showing, Failed };

  // One ad unit of one format as the SDK keeps it; guarded by mutex_.
  struct Unit {
    UnitState state = UnitState::Idle;
    AdCreative creative;  // the ad loaded (for banners: the creative in place)
    bool hasCreative = false;
    double loadedAt = 0.0;
    uint64_t generation = 0;  // of the latest load; answers to older ones are dropped
    uint64_t fetchId = 0;     // the request out, 0 none
    uint64_t showId = 0;
    int loads = 0, fills = 0, failures = 0, shows = 0;
    std::string lastNetwork;
    std::optional<MaxErrorInfo> lastError;
    // Banners only.
    MaxBannerPosition position = MaxBannerPosition::TopCenter;
    MaxColor background;
    bool visible = false;
    bool autoRefresh = true;
    bool impressed = false;  // the creative in place has paid its impression
    double nextRefreshAt = -1;
  };
  using Key = std::pair<Format, std::string>;

  static const char* FormatName(Format format);    // "INTER", "REWARDED", "APPOPEN", "BANNER"
  static const char* ServerFormat(Format format);  // the ad server's format name
  MaxFullScreenAdCallbacks& CallbacksOf(Format format);
  void Load(Format format, const std::string& adUnitId);
  bool IsReady(Format format, const std::string& adUnitId) const;
  void Show(Format format, const std::string& adUnitId, const std::string& placement);
  // Under the lock: marks unit `key` loading; answers the sending of its request, for the main
  // thread once the lock is released.
  std::function<void()> StartLoad(const Key& key, Unit& unit);
  // Main thread: sends unit `key`'s request for load `generation`.
  void SendRequest(const Key& key, uint64_t generation, double deadline);
  // Event: applies a load's answer to unit `key` and raises its event.
  void CompleteLoad(const Key& key, uint64_t generation, const AdFetchResult& result);
  // Queues the hiding of show `showId` of unit `key`.
  void QueueHide(const Key& key, uint64_t showId, MaxSdkAdInfo info, double due);
  // Queues a load failure of `format` for `adUnitId` at the next frame start.
  void QueueLoadFailure(Format format, const std::string& adUnitId, MaxErrorInfo error);
  // Under the lock: whether `unit` of `format` holds an ad that can show now.
  bool ReadyLocked(Format format, const Unit& unit) const;
  MaxSdkAdInfo InfoOf(Format format, const std::string& adUnitId, const Unit& unit,
                      const std::string& placement = "") const;
  void SetBannerVisible(const std::string& adUnitId, bool visible);
  void SetAutoRefresh(const std::string& adUnitId, bool on);
  // Refreshes the banners whose time has come.
  void Step(double now) override;

  mutable std::mutex mutex_;  // guards everything below
  Config config_;
  std::string sdkKey_;
  bool initializing_ = false;
  std::atomic<bool> initialized_{false};
  std::map<Key, Unit> units_;
  std::map<std::string, int> networkFills_;  // network name -> fills this run
  std::optional<Key> shownUnit_;             // the unit whose ad is on screen
  bool debuggerShowing_ = false;
};

}  // namespace tw
