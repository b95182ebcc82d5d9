/*
 * Plays AdMob's part: calls become fetches and state changes, and their outcomes come back as
 * events timed on the SDK clock. A load waits for both the server's answer and the configured
 * latency, then calls back from the pump; a full-screen show claims the shared screen and queues
 * its events, reward and close. mutex_ guards the settings, the ad and banner states and the
 * banner list, and is released before game handlers run, since they may call straight back in.
 * Events reach ads and views through weak pointers, so an object the game has dropped hears
 * nothing.
 */
#include "platform/sdk/admob/SimulatedAdmob.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/sdk/admob/SimulatedAdmobBannerView.h"
#include "platform/sdk/admob/SimulatedAdmobFullScreenAd.h"

namespace tw {

namespace {

// The code is also the index into kMessages, so the messages must keep the order of
// AdmobLoadErrorCode. InvalidRequest (1) with the detail "the ad unit id is empty" gives "Invalid
// request. (the ad unit id is empty)"; an empty detail adds no brackets.
AdmobAdError LoadError(AdmobLoadErrorCode code, const std::string& detail) {
  static constexpr const char* kMessages[] = {"Internal error.", "Invalid request.", "Network error.", "No fill."};
  AdmobAdError error;
  error.code = static_cast<int>(code);
  error.message = kMessages[error.code];
  if (!detail.empty()) error.message += " (" + detail + ")";
  return error;
}

// Maps the fetcher's errors onto AdMob's four load codes. Being offline counts as a network error,
// and a no-fill drops the server's message. None shares the internal-error path only to complete
// the switch, as callers come here after Ok() was false.
AdmobAdError LoadErrorOf(const AdFetchResult& result) {
  switch (result.error) {
    case AdFetchError::NoFill:
      return LoadError(AdmobLoadErrorCode::NoFill, "");
    case AdFetchError::NetworkError:
    case AdFetchError::Offline:
      return LoadError(AdmobLoadErrorCode::NetworkError, result.message);
    case AdFetchError::InvalidRequest:
      return LoadError(AdmobLoadErrorCode::InvalidRequest, result.message);
    case AdFetchError::None:
    case AdFetchError::InternalError:
      break;
  }
  return LoadError(AdmobLoadErrorCode::InternalError, result.message);
}

// These numbers overlap the load codes: 3 is AppNotForeground here but NoFill for a load, so a
// receiver has to tell them apart by the event that carried them.
AdmobAdError ShowError(AdmobFullScreenErrorCode code, std::string message) {
  AdmobAdError error;
  error.code = static_cast<int>(code);
  error.message = std::move(message);
  return error;
}

// The revenue is already in micro-units and is copied unscaled: 2,500 means 0.0025 of the
// currency. A precision text that matches none of the three stays Unknown.
AdmobAdValue PaidValueOf(const AdCreative& creative) {
  AdmobAdValue value;
  value.value = creative.revenueMicros;
  value.currencyCode = creative.currency;
  if (creative.precision == "estimated") value.precision = AdmobPrecisionType::Estimated;
  if (creative.precision == "publisher_provided") value.precision = AdmobPrecisionType::PublisherProvided;
  if (creative.precision == "precise") value.precision = AdmobPrecisionType::Precise;
  return value;
}

}  // namespace

// owner_ is a shared handle that ads and views keep; it can outlive this object, which is why it
// holds a pointer that can be set to null. lastPaused_ starts from the engine's present state so
// that the first EndFrame reports no false change.
SimulatedAdmob::SimulatedAdmob(Engine& engine)
    : SimulatedAdSdk(engine, kName, SdkEventPump::Delivery::CallbackThread),
      owner_(std::make_shared<std::atomic<SimulatedAdmob*>>(this)),
      lastPaused_(engine.inBackground()) {}

SimulatedAdmob::~SimulatedAdmob() {
  // The ads and views the game still holds go quiet; queued events never run (the frame no
  // longer reaches this SDK once the base has left it, and no pump runs meanwhile).
  owner_->store(nullptr);
  // The pump belongs to the base and outlives this class's members, so the queued events that
  // captured this are dropped here, before those members go.
  pump_.Clear();
}

// ---------------------------------------------------------------------------------------------
// Start-up

void SimulatedAdmob::SetiOSAppPauseOnBackground(bool pause) {
  std::lock_guard lock(mutex_);
  iOSAppPause_ = pause;
}

bool SimulatedAdmob::iOSAppPauseOnBackground() const {
  std::lock_guard lock(mutex_);
  return iOSAppPause_;
}

void SimulatedAdmob::SetRaiseAdEventsOnMainThread(bool onMainThread) {
  pump_.SetDelivery(onMainThread ? SdkEventPump::Delivery::MainThread : SdkEventPump::Delivery::CallbackThread);
}

bool SimulatedAdmob::RaiseAdEventsOnMainThread() const {
  return pump_.delivery() == SdkEventPump::Delivery::MainThread;
}

void SimulatedAdmob::SetRequestConfiguration(const AdmobRequestConfiguration& configuration) {
  std::lock_guard lock(mutex_);
  requestConfiguration_ = configuration;
}

AdmobRequestConfiguration SimulatedAdmob::GetRequestConfiguration() const {
  std::lock_guard lock(mutex_);
  return requestConfiguration_;
}

// Starts at most one initialisation at a time; calls made meanwhile share its outcome. A failure
// puts the state back to NotStarted, so a later call tries again.
void SimulatedAdmob::Initialize(InitializationCallback onComplete) {
  std::lock_guard lock(mutex_);
  ++initializeCalls_;
  if (initState_ == InitState::Ready) {
    // Already up: the callback follows at the next frame start with the same status.
    pump_.Push(Now(), [onComplete] {
      AdmobInitializationStatus status;
      status.adapterStatusMap["com.google.android.gms.ads.MobileAds"] = {AdmobAdapterState::Ready, "Ready", 0};
      if (onComplete) onComplete(&status);
    });
    return;
  }
  // Stored before the Initializing check, so a call made during start-up is answered along with
  // the first. An empty callback is stored too and skipped when the list runs.
  initCallbacks_.push_back(std::move(onComplete));
  if (initState_ == InitState::Initializing) return;
  initState_ = InitState::Initializing;
  Log::Info(std::string(kName) + ": initialising");
  // Read once so that the delay and the reported latency agree even if the configuration changes
  // meanwhile: 0.25 s is reported as 250 ms. initFails, by contrast, is read when the event is
  // due.
  const double latency = config_.initLatency;
  pump_.Push(Now() + latency, [this, latency] {
    std::vector<InitializationCallback> callbacks;
    bool fails;
    {
      // The list is emptied and the state settled before any callback runs. A callback that calls
      // Initialize again after a failure then starts a new round with its own list instead of
      // joining the one being answered.
      std::lock_guard lock(mutex_);
      callbacks.swap(initCallbacks_);
      fails = config_.initFails;
      initState_ = fails ? InitState::NotStarted : InitState::Ready;
    }
    AdmobInitializationStatus status;
    status.adapterStatusMap["com.google.android.gms.ads.MobileAds"] = {AdmobAdapterState::Ready, "Ready",
                                                                       static_cast<int>(std::lround(latency * 1000))};
    for (const auto& callback : callbacks) {
      if (callback) callback(fails ? nullptr : &status);
    }
  });
}

bool SimulatedAdmob::initialized() const {
  std::lock_guard lock(mutex_);
  return initState_ == InitState::Ready;
}

int SimulatedAdmob::initializeCalls() const {
  std::lock_guard lock(mutex_);
  return initializeCalls_;
}

void SimulatedAdmob::SetConfig(const Config& config) {
  std::lock_guard lock(mutex_);
  config_ = config;
}

SimulatedAdmob::Config SimulatedAdmob::config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

// Keeps both values usable in the dp conversions, which divide by the dpi. A dpi of zero or less
// becomes 160, the density at which one dp is one pixel.
void SimulatedAdmob::SetScreen(int widthPixels, float dpi) {
  std::lock_guard lock(mutex_);
  screenWidthPx_ = std::max(1, widthPixels);
  screenDpi_ = dpi > 0 ? dpi : 160.0f;
  screenSet_ = true;
}

bool SimulatedAdmob::screenSet() const {
  std::lock_guard lock(mutex_);
  return screenSet_;
}

// Reads requestConfiguration_ without locking; the caller must hold mutex_, as LoadFullScreen and
// FetchBanner do.
bool SimulatedAdmob::IsTestDevice() const {
  const auto& ids = requestConfiguration_.testDeviceIds;
  return std::find(ids.begin(), ids.end(), AdmobRequestConfiguration::kTestDeviceSimulator) != ids.end();
}

// ---------------------------------------------------------------------------------------------
// Full-screen ads

template <class Ad, class Make>
void SimulatedAdmob::LoadFullScreen(const char* format, const std::string& adUnitId, LoadCallback<Ad> onLoaded,
                                    Make make) {
  // Taken at the call, so the latency runs alongside the fetch instead of being added after it.
  const double requestedAt = Now();
  Config config;
  bool test;
  {
    // Copies the settings, so a later SetConfig or SetRequestConfiguration does not alter a load
    // already under way.
    std::lock_guard lock(mutex_);
    config = config_;
    test = IsTestDevice();
  }
  const double deadline = requestedAt + config.loadLatency;
  // An empty unit id is answered without asking the server, but still through the pump and after
  // the latency, so the caller sees the same timing as for other failures.
  if (adUnitId.empty()) {
    pump_.Push(deadline, [onLoaded] {
      const AdmobAdError error = LoadError(AdmobLoadErrorCode::InvalidRequest, "the ad unit id is empty");
      if (onLoaded) onLoaded(nullptr, &error);
    });
    return;
  }
  const AdFetchRequest request{"admob", format, adUnitId, config.fullScreenWidth, config.fullScreenHeight, test};
  // string_view compares the characters; comparing the plain pointers would not. The format text
  // thus decides the rules: only app-open ads expire, and only the two rewarded formats pay.
  const bool expires = std::string_view(format) == "app_open";
  const bool rewarded = std::string_view(format) == "rewarded" || std::string_view(format) == "rewarded_interstitial";
  const double lifetime = config.appOpenLifetime;
  // The fetcher belongs to the main thread, while a load may be called from an event handler on
  // the SDK's own thread.
  OnMainThread([this, request, deadline, expires, rewarded, lifetime, onLoaded, make] {
    Fetch(request, [this, request, deadline, expires, rewarded, lifetime, onLoaded, make](const AdFetchResult& r) {
      // Raised at the later of the deadline and the answer. With a request at 10.0 and a latency
      // of 0.5, an answer at 10.2 is delivered at 10.5, and one at 11.0 is delivered at 11.0.
      pump_.Push(std::max(deadline, Now()), [this, request, r, expires, rewarded, lifetime, onLoaded, make] {
        if (!r.Ok()) {
          const AdmobAdError error = LoadErrorOf(r);
          Log::Info(std::string(kName) + ": " + request.format + " load for " + Masked(request.unitId) +
                    " failed: " + error.message);
          if (onLoaded) onLoaded(nullptr, &error);
          return;
        }
        // The state is shared by the ad object and the SDK's queued events, so those events can
        // still read it after the game has dropped the ad.
        auto state = std::make_shared<SimulatedAdmobAdState>();
        state->format = request.format;
        state->adUnitId = request.unitId;
        state->creative = r.creative;
        state->rewarded = rewarded;
        // The lifetime counts from delivery, not from the request. Loaded at 20 with a lifetime of
        // 100, an app-open ad can show until just before 120; -1 means no expiry.
        state->loadedAt = Now();
        state->expiresAt = expires ? state->loadedAt + lifetime : -1.0;
        std::shared_ptr<Ad> ad = make(std::move(state));
        if (onLoaded) onLoaded(std::move(ad), nullptr);
      });
    });
  });
}

namespace {
// Makes an ad object of type `Impl` and lets it know itself.
template <class Impl>
auto Maker(std::shared_ptr<std::atomic<SimulatedAdmob*>> owner) {
  return [owner](std::shared_ptr<SimulatedAdmobAdState> state) {
    auto ad = std::make_shared<Impl>(owner, std::move(state));
    // Can only be set after make_shared has returned, because the constructor has no owning
    // pointer to itself yet.
    ad->self = ad;
    return ad;
  };
}
}  // namespace

// The request's keywords and extras are not used by this or the other three loads. The format text
// goes to the server and also selects the expiry and reward rules in LoadFullScreen.
void SimulatedAdmob::LoadInterstitialAd(const std::string& adUnitId, const AdmobAdRequest&,
                                        LoadCallback<AdmobInterstitialAd> onLoaded) {
  LoadFullScreen<AdmobInterstitialAd>("interstitial", adUnitId, std::move(onLoaded),
                                      Maker<SimulatedAdmobInterstitialAd>(owner_));
}

void SimulatedAdmob::LoadRewardedAd(const std::string& adUnitId, const AdmobAdRequest&,
                                    LoadCallback<AdmobRewardedAd> onLoaded) {
  LoadFullScreen<AdmobRewardedAd>("rewarded", adUnitId, std::move(onLoaded), Maker<SimulatedAdmobRewardedAd>(owner_));
}

void SimulatedAdmob::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdmobAdRequest&,
                                                LoadCallback<AdmobRewardedInterstitialAd> onLoaded) {
  LoadFullScreen<AdmobRewardedInterstitialAd>("rewarded_interstitial", adUnitId, std::move(onLoaded),
                                              Maker<SimulatedAdmobRewardedInterstitialAd>(owner_));
}

void SimulatedAdmob::LoadAppOpenAd(const std::string& adUnitId, const AdmobAdRequest&,
                                   LoadCallback<AdmobAppOpenAd> onLoaded) {
  LoadFullScreen<AdmobAppOpenAd>("app_open", adUnitId, std::move(onLoaded), Maker<SimulatedAdmobAppOpenAd>(owner_));
}

// Judges the ad alone, not the screen: while another ad is up this can be true and Show will still
// refuse.
bool SimulatedAdmob::CanShow(const SimulatedAdmobAdState& state) const {
  std::lock_guard lock(mutex_);
  return !state.destroyed && !state.shown && (state.expiresAt < 0 || Now() < state.expiresAt);
}

// Checks the ad and claims the screen under one lock, so two calls for the same ad can't both
// pass. A refusal is not returned to the caller but arrives as a failed event through the pump.
void SimulatedAdmob::Show(const std::shared_ptr<SimulatedAdmobAdState>& state, std::weak_ptr<AdmobFullScreenAd> ad,
                          std::function<void(const AdmobReward&)> onReward) {
  const double now = Now();
  std::optional<AdmobAdError> refusal;
  uint64_t showId = 0;
  ShownFullScreenAd shown;
  Config config;
  {
    std::lock_guard lock(mutex_);
    config = config_;
    if (state->destroyed) {
      refusal = ShowError(AdmobFullScreenErrorCode::AdNotReady, "The ad has been destroyed.");
    } else if (state->shown) {
      refusal = ShowError(AdmobFullScreenErrorCode::AdReused, "The ad has already been shown.");
    } else if (state->expiresAt >= 0 && now >= state->expiresAt) {
      refusal = ShowError(AdmobFullScreenErrorCode::AdNotReady, "The ad has expired.");
    } else {
      shown.sdk = kName;
      shown.format = state->format;
      shown.adUnit = Masked(state->adUnitId);
      shown.creative = state->creative;
      shown.shownAt = now;
      // Both times count from the moment of showing. At 30 with 5 reward seconds and 8 display
      // seconds, the reward is due at 35 and the close at 38. With display seconds of 0 or less
      // the ad stays up until CloseShownAd or Destroy.
      shown.rewardAt = state->rewarded ? now + config.rewardSeconds : -1.0;
      shown.closesAt = config.displaySeconds > 0 ? now + config.displaySeconds : -1.0;
      // The screen locks its own mutex inside this one. That order is fixed: the screen calls
      // nothing outside itself, so it can't come back for mutex_.
      showId = screen_.Begin(shown);
      // A busy screen leaves state->shown false, so the same ad can be tried again later.
      if (showId == 0) {
        refusal = ShowError(AdmobFullScreenErrorCode::AdNotReady, "Another full-screen ad is showing.");
      } else {
        state->shown = true;
        state->showId = showId;
        // Remembered so that CloseShownAd and ClickShownAd, which know only the screen, can find
        // the ad to raise events on.
        shownState_ = state;
        shownAd_ = ad;
      }
    }
  }
  if (refusal) {
    pump_.Push(now, [ad, error = *refusal] {
      if (auto a = ad.lock()) a->onAdFullScreenContentFailed.Invoke(error);
    });
    return;
  }
  Log::Info(std::string(kName) + ": showing " + shown.format + " " + shown.adUnit);
  // Each event checks that the ad is still live: one destroyed meanwhile raises nothing more.
  auto raise = [this, state, ad](auto&& fire) {
    return [this, state, ad, fire] {
      {
        // The lock covers only the check; the handler runs after it is released and may call
        // Destroy or load the next ad.
        std::lock_guard lock(mutex_);
        if (state->destroyed) return;
      }
      if (auto a = ad.lock()) fire(*a);
    };
  };
  pump_.Push(now, raise([](AdmobFullScreenAd& a) { a.onAdFullScreenContentOpened.Invoke(); }));
  pump_.Push(now, raise([](AdmobFullScreenAd& a) { a.onAdImpressionRecorded.Invoke(); }));
  pump_.Push(now, raise([value = PaidValueOf(shown.creative)](AdmobFullScreenAd& a) { a.onAdPaid.Invoke(value); }));
  if (shown.rewardAt >= 0) {
    const AdmobReward reward{shown.creative.rewardType, static_cast<double>(shown.creative.rewardAmount)};
    // PayReward refuses a show that has left the screen or has been paid, so the callback runs at
    // most once. With the reward due at 35, an ad closed at 33 pays nothing when this event comes
    // round.
    pump_.Push(shown.rewardAt, [this, showId, state, reward, onReward] {
      {
        std::lock_guard lock(mutex_);
        if (state->destroyed) return;
      }
      if (screen_.PayReward(showId) && onReward) onReward(reward);
    });
  }
  if (shown.closesAt >= 0) QueueClose(showId, state, ad, shown.closesAt);
}

// The timed close and one asked for through CloseShownAd may both be queued for the same show.
// Whichever runs first ends it; the other gets false from End and stops before raising a second
// closed event.
void SimulatedAdmob::QueueClose(uint64_t showId, std::shared_ptr<SimulatedAdmobAdState> state,
                                std::weak_ptr<AdmobFullScreenAd> ad, double due) {
  pump_.Push(due, [this, showId, state, ad] {
    if (!screen_.End(showId, Now())) return;
    {
      std::lock_guard lock(mutex_);
      // End has already freed the screen, so another ad may have taken it before this lock. The
      // fields are cleared only if they still belong to this show.
      if (shownState_ == state) {
        shownState_.reset();
        shownAd_.reset();
      }
      if (state->destroyed) return;
    }
    if (auto a = ad.lock()) a->onAdFullScreenContentClosed.Invoke();
  });
}

// Setting the flag under the lock silences the events already queued by Show, which check it
// before firing. A showId of 0 means the ad was never on screen, and End answers false for a show
// that is already over.
void SimulatedAdmob::Destroy(SimulatedAdmobAdState& state) {
  std::lock_guard lock(mutex_);
  state.destroyed = true;
  // An ad torn down on screen leaves it without a close event.
  if (state.showId != 0 && screen_.End(state.showId, Now()) && shownState_.get() == &state) {
    shownState_.reset();
    shownAd_.reset();
  }
}

// The close is queued as due now instead of being done here, so the closed event is raised by the
// pump like a timed one. True means a close was queued, not that the ad has gone.
bool SimulatedAdmob::CloseShownAd() {
  const uint64_t showId = screen_.currentId();
  if (showId == 0) return false;
  std::shared_ptr<SimulatedAdmobAdState> state;
  std::weak_ptr<AdmobFullScreenAd> ad;
  {
    std::lock_guard lock(mutex_);
    // The id and the ad are read under separate locks, so the show may change in between. The
    // close stays tied to the id read first, and End refuses that id if its show is over.
    state = shownState_;
    ad = shownAd_;
  }
  if (!state) return false;
  QueueClose(showId, state, ad, Now());
  return true;
}

bool SimulatedAdmob::ClickShownAd() {
  // The screen marks the click, so a second click on the same show returns 0 here and raises no
  // event.
  const uint64_t showId = screen_.Click();
  if (showId == 0) return false;
  std::weak_ptr<AdmobFullScreenAd> ad;
  {
    std::lock_guard lock(mutex_);
    ad = shownAd_;
  }
  pump_.Push(Now(), [ad] {
    if (auto a = ad.lock()) a->onAdClicked.Invoke();
  });
  return true;
}

// ---------------------------------------------------------------------------------------------
// Banners

std::shared_ptr<AdmobBannerView> SimulatedAdmob::CreateBannerView(const std::string& adUnitId, AdmobAdSize size,
                                                                  AdmobAdPosition position) {
  // Only sets up the state and the view; nothing is fetched before LoadBanner.
  auto state = std::make_shared<SimulatedAdmobBannerState>();
  state->adUnitId = adUnitId;
  state->size = size;
  state->position = position;
  auto view = std::make_shared<SimulatedAdmobBannerView>(owner_, state);
  view->self = view;
  std::lock_guard lock(mutex_);
  // The list holds its views weakly and so keeps no dropped banner alive. Dead entries are swept
  // here and in Step.
  std::erase_if(banners_, [](const BannerEntry& e) { return e.view.expired() || e.state->destroyed; });
  banners_.push_back({view, state});
  return view;
}

// Expects mutex_ to be held, as does BannerHeightDp. A full-width banner takes the screen's width
// in dp: 1080 pixels at 480 dpi are 1080 * 160 / 480 = 360 dp.
int SimulatedAdmob::BannerWidthDp(const AdmobAdSize& size) const {
  if (size.width != AdmobAdSize::kFullWidth) return size.width;
  return static_cast<int>(std::lround(screenWidthPx_ * 160.0 / screenDpi_));
}

int SimulatedAdmob::BannerHeightDp(const AdmobAdSize& size) const {
  // The full width is resolved first, because AdaptiveHeight would take -1 as 320 dp. A width of
  // 360 dp gives 56.25, rounded to 56; 728 dp gives 113.75, capped at 90.
  if (size.type == AdmobAdSizeType::AnchoredAdaptive) return AdmobAdSize::AdaptiveHeight(BannerWidthDp(size));
  return size.height;
}

// Takes the lock that the two dp helpers rely on, so it must not be called with mutex_ held. At
// 480 dpi, 50 dp come to 150 pixels.
float SimulatedAdmob::BannerPixels(const SimulatedAdmobBannerState& state, bool height) const {
  std::lock_guard lock(mutex_);
  const int dp = height ? BannerHeightDp(state.size) : BannerWidthDp(state.size);
  return static_cast<float>(dp * screenDpi_ / 160.0);
}

void SimulatedAdmob::LoadBanner(const std::shared_ptr<SimulatedAdmobBannerState>& state,
                                std::weak_ptr<AdmobBannerView> view) {
  const double requestedAt = Now();
  {
    std::lock_guard lock(mutex_);
    // One fetch at a time for each banner: a load asked for during another is dropped and raises
    // no events of its own.
    if (state->destroyed || state->fetching) return;
    // Set before the hand-over to the main thread, so a second load or a refresh in Step can't
    // slip in before FetchBanner runs. The refresh is called off too; the answer sets the next
    // one.
    state->fetching = true;
    state->nextRefreshAt = -1;
  }
  OnMainThread([this, state, view, requestedAt] { FetchBanner(state, view, requestedAt); });
}

void SimulatedAdmob::FetchBanner(const std::shared_ptr<SimulatedAdmobBannerState>& state,
                                 std::weak_ptr<AdmobBannerView> view, double requestedAt) {
  // Runs on the main thread with state->fetching already set by LoadBanner or Step. The destroyed
  // flag is checked again because the banner may have gone while the work waited.
  AdFetchRequest request;
  double deadline;
  {
    std::lock_guard lock(mutex_);
    if (state->destroyed) return;
    request = {"admob",       "banner", state->adUnitId, BannerWidthDp(state->size), BannerHeightDp(state->size),
               IsTestDevice()};
    deadline = requestedAt + config_.loadLatency;
  }
  const uint64_t id = Fetch(request, [this, state, view, deadline](const AdFetchResult& r) {
    pump_.Push(std::max(deadline, Now()), [this, state, view, r] {
      bool impress = false;
      {
        std::lock_guard lock(mutex_);
        if (state->destroyed) return;
        state->fetching = false;
        state->fetchId = 0;
        // A failure leaves the loaded flag and the creative as they were. If none has ever loaded,
        // no refresh is set and the banner stays empty until the game loads it again.
        if (r.Ok()) {
          state->loaded = true;
          state->creative = r.creative;
          ++state->loads;
          // Each new creative starts its own impression: counted now if the banner is visible,
          // otherwise left for ShowBanner to record.
          state->impressed = impress = state->visible;
        }
        // A failed refresh keeps the creative in place and tries again on the next round.
        if (config_.bannerRefreshSeconds > 0 && state->loaded)
          state->nextRefreshAt = Now() + config_.bannerRefreshSeconds;
      }
      // The state is complete and the lock released by now, so a loaded handler can hide, show or
      // reload the banner.
      auto v = view.lock();
      if (!v) return;
      if (!r.Ok()) {
        const AdmobAdError error = LoadErrorOf(r);
        Log::Info(std::string(kName) + ": banner load for " + Masked(state->adUnitId) + " failed: " + error.message);
        v->onBannerAdLoadFailed.Invoke(error);
        return;
      }
      v->onBannerAdLoaded.Invoke();
      if (impress) {
        v->onAdImpressionRecorded.Invoke();
        v->onAdPaid.Invoke(PaidValueOf(r.creative));
      }
    });
  });
  std::lock_guard lock(mutex_);
  // Kept only while the fetch is open, so that DestroyBanner does not cancel one already answered.
  if (state->fetching) state->fetchId = id;
}

void SimulatedAdmob::ShowBanner(const std::shared_ptr<SimulatedAdmobBannerState>& state,
                                std::weak_ptr<AdmobBannerView> view, bool visible) {
  AdCreative creative;
  {
    std::lock_guard lock(mutex_);
    if (state->destroyed) return;
    state->visible = visible;
    // Hiding, showing an empty banner and showing a creative already counted raise nothing. After
    // a load while hidden, the first show records the impression; hiding and showing again does
    // not, until a refresh brings a new creative.
    if (!visible || !state->loaded || state->impressed) return;
    state->impressed = true;
    creative = state->creative;
  }
  // A creative that loaded while hidden records its impression when it first shows.
  pump_.Push(Now(), [this, state, view, value = PaidValueOf(creative)] {
    {
      std::lock_guard lock(mutex_);
      if (state->destroyed) return;
    }
    if (auto v = view.lock()) {
      v->onAdImpressionRecorded.Invoke();
      v->onAdPaid.Invoke(value);
    }
  });
}

// Stops the banner in two ways: the fetch is cancelled on the main thread, and the destroyed flag
// turns away an answer already waiting in the pump. Clearing fetchId keeps a second call from
// cancelling again.
void SimulatedAdmob::DestroyBanner(const std::shared_ptr<SimulatedAdmobBannerState>& state) {
  uint64_t fetchId;
  {
    std::lock_guard lock(mutex_);
    state->destroyed = true;
    state->visible = false;
    fetchId = state->fetchId;
    state->fetchId = 0;
  }
  if (fetchId != 0) OnMainThread([this, fetchId] { fetcher_.Cancel(fetchId); });
}

// Returns copies, so the caller can draw them without the lock. Hidden and still empty banners are
// included, told apart by visible and loaded; dead entries are skipped, not removed, as this is
// const.
std::vector<ShownBanner> SimulatedAdmob::banners() const {
  std::lock_guard lock(mutex_);
  std::vector<ShownBanner> out;
  for (const BannerEntry& e : banners_) {
    if (e.view.expired() || e.state->destroyed) continue;
    const SimulatedAdmobBannerState& s = *e.state;
    ShownBanner b;
    b.sdk = kName;
    b.adUnit = Masked(s.adUnitId);
    b.position = AdmobAdPositionName(s.position);
    b.widthDp = BannerWidthDp(s.size);
    b.heightDp = BannerHeightDp(s.size);
    b.widthPixels = static_cast<float>(b.widthDp * screenDpi_ / 160.0);
    b.heightPixels = static_cast<float>(b.heightDp * screenDpi_ / 160.0);
    b.visible = s.visible;
    b.loaded = s.loaded;
    if (s.loaded) b.creative = s.creative;
    b.loads = s.loads;
    b.autoRefresh = config_.bannerRefreshSeconds > 0;
    out.push_back(std::move(b));
  }
  return out;
}

// Picks the due banners under the lock and fetches after releasing it, because FetchBanner locks
// mutex_ itself.
void SimulatedAdmob::Step(double now) {
  std::vector<BannerEntry> due;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(banners_, [](const BannerEntry& e) { return e.view.expired() || e.state->destroyed; });
    for (const BannerEntry& e : banners_) {
      SimulatedAdmobBannerState& s = *e.state;
      // A creative loaded at 100 with a refresh of 30 s is due on the first frame at or after 130.
      // Visibility is not asked, so hidden banners refresh too, and setting the refresh to 0 holds
      // back one already scheduled.
      if (s.fetching || s.nextRefreshAt < 0 || now < s.nextRefreshAt || config_.bannerRefreshSeconds <= 0) continue;
      s.fetching = true;
      s.nextRefreshAt = -1;
      due.push_back(e);
    }
  }
  for (const BannerEntry& e : due) FetchBanner(e.state, e.view, now);
}

// ---------------------------------------------------------------------------------------------
// App state

void SimulatedAdmob::EndFrame() {
  const bool paused = engine_.inBackground();
  // Only a change is reported, so listeners get one event per switch instead of one per frame. It
  // goes through the pump to be raised on the same thread as the ad events.
  if (paused == lastPaused_) return;
  lastPaused_ = paused;
  const AdmobAppState state = paused ? AdmobAppState::Background : AdmobAppState::Foreground;
  pump_.Push(Now(), [this, state] { appState_.appStateChanged.Invoke(state); });
}

}  // namespace tw
