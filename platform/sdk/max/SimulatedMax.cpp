/*
 * Simulates an ad SDK: units keyed by format and ad unit id move through loading, ready, showing
 * and failed states, and the outcomes come back as events. A load marks its unit under mutex_,
 * sends its request on the main thread, and queues the answer on pump_, where CompleteLoad applies
 * it. Shows reserve screen_ first, then queue the displayed, reward and hidden events with their
 * due times. Banners share the load path but are refreshed by Step and pay revenue once per
 * creative. State changes happen under mutex_, while event handlers are invoked after it is
 * released, so a handler may call back into the SDK.
 */
#include "platform/sdk/max/SimulatedMax.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace tw {

namespace {

// The adapters this SDK carries, with the versions the debugger lists.
struct AdapterRow {
  const char* network;
  const char* adapterClassName;
  const char* adapterVersion;
  const char* sdkVersion;
};
// The network name is also the key MediationDebugger looks up in networkFills_, so it must match
// the creative's networkName exactly; a name that differs is listed with 0 fills.
constexpr AdapterRow kAdapters[] = {
    {"AppLovin", "AppLovinMediationAdapter", "12.6.1", "12.6.1"},
    {"Google AdMob", "GoogleAdapter", "23.2.0.0", "23.2.0"},
    {"Unity Ads", "UnityAdsMediationAdapter", "4.12.1.0", "4.12.1"},
    {"Liftoff Monetize", "VungleMediationAdapter", "7.4.0.0", "7.4.0"},
    {"Mintegral", "MintegralMediationAdapter", "16.7.81.0", "16.7.81"},
};

// Translates a failed fetch into the error the load events carry. The fetch's own message goes to
// adLoadFailureInfo, while message gets a fixed text per cause; the mediated network fields keep
// their defaults.
MaxErrorInfo ErrorOf(const AdFetchResult& result) {
  MaxErrorInfo error;
  error.adLoadFailureInfo = result.message;
  switch (result.error) {
    case AdFetchError::NoFill:
      error.code = MaxErrorCode::NoFill;
      error.message = "No Fill";
      break;
    case AdFetchError::NetworkError:
      error.code = MaxErrorCode::NetworkError;
      error.message = "Network error";
      break;
    case AdFetchError::Offline:
      error.code = MaxErrorCode::NoNetwork;
      error.message = "No network";
      break;
    case AdFetchError::InvalidRequest:
      error.code = MaxErrorCode::InvalidAdUnitId;
      error.message = "Invalid ad request";
      break;
    // None shares the general failure, so the switch covers it too, though CompleteLoad asks for
    // an error only when the result is not Ok.
    case AdFetchError::None:
    case AdFetchError::InternalError:
      error.code = MaxErrorCode::AdLoadFailed;
      error.message = "Ad load failed";
      break;
  }
  return error;
}

// Builds the errors the SDK raises by itself, without a server answer, such as a load before
// initialisation or a show with no ready ad. The remaining fields keep their defaults.
MaxErrorInfo Error(MaxErrorCode code, std::string message) {
  MaxErrorInfo error;
  error.code = code;
  error.message = std::move(message);
  return error;
}

}  // namespace

SimulatedMax::SimulatedMax(Engine& engine) : SimulatedAdSdk(engine, kName, SdkEventPump::Delivery::CallbackThread) {}

// Queued events never run: the frame stops reaching this SDK when its base leaves it.
SimulatedMax::~SimulatedMax() { pump_.Clear(); }

const char* SimulatedMax::FormatName(Format format) {
  switch (format) {
    case Format::Interstitial:
      return "INTER";
    case Format::Rewarded:
      return "REWARDED";
    case Format::AppOpen:
      return "APPOPEN";
    case Format::Banner:
      return "BANNER";
  }
  return "INTER";
}

const char* SimulatedMax::ServerFormat(Format format) {
  switch (format) {
    case Format::Interstitial:
      return "interstitial";
    case Format::Rewarded:
      return "rewarded";
    case Format::AppOpen:
      return "app_open";
    case Format::Banner:
      return "banner";
  }
  return "interstitial";
}

// A rewarded unit's callbacks come back as their full-screen base, so the reward event is not
// reachable from here and Show raises it on rewarded directly. Banner has no full-screen callbacks
// and would fall through to interstitial, so code that handles banners must branch off before
// calling this.
MaxFullScreenAdCallbacks& SimulatedMax::CallbacksOf(Format format) {
  if (format == Format::Rewarded) return rewarded;
  if (format == Format::AppOpen) return appOpen;
  return interstitial;
}

// ---------------------------------------------------------------------------------------------
// The SDK

void SimulatedMax::SetSdkKey(const std::string& sdkKey) {
  std::lock_guard lock(mutex_);
  sdkKey_ = sdkKey;
}

void SimulatedMax::InitializeSdk() {
  std::lock_guard lock(mutex_);
  // A repeated call, whether during start-up or after it, does nothing, so onSdkInitialized is
  // queued once. A call refused for want of a key leaves both flags false and can be repeated
  // after SetSdkKey.
  if (initialized_ || initializing_) return;
  if (sdkKey_.empty()) {
    Log::Error(std::string(kName) + ": no SDK key set; the SDK does not initialise");
    return;
  }
  initializing_ = true;
  Log::Info(std::string(kName) + ": initialising with SDK key " + Masked(sdkKey_));
  // The country code is copied now, so a SetConfig made before the event fires does not change
  // what the event reports.
  const MaxSdkConfiguration configuration{true, config_.countryCode, false};
  pump_.Push(Now() + config_.initLatency, [this, configuration] {
    {
      // The flags change before the event is raised, so a handler can start loading straight away,
      // and the lock is dropped first because those calls take it again.
      std::lock_guard lock(mutex_);
      initializing_ = false;
      initialized_ = true;
    }
    onSdkInitialized.Invoke(configuration);
  });
}

void SimulatedMax::SetConfig(const Config& config) {
  std::lock_guard lock(mutex_);
  // Times already worked out, such as a load's deadline or a show's closing time, keep their old
  // values. The app-open lifetime is read at each readiness check, so a new one also applies to
  // ads already loaded.
  config_ = config;
}

SimulatedMax::Config SimulatedMax::config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

MaxSdkAdInfo SimulatedMax::InfoOf(Format format, const std::string& adUnitId, const Unit& unit,
                                  const std::string& placement) const {
  MaxSdkAdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.adFormat = FormatName(format);
  info.placement = placement;
  // Without a creative the network name stays empty and the revenue 0. Revenue arrives in
  // millionths: 12500 micros become 0.0125.
  if (unit.hasCreative) {
    const AdCreative& c = unit.creative;
    info.networkName = c.networkName;
    info.revenue = static_cast<double>(c.revenueMicros) / 1e6;
  }
  return info;
}

// ---------------------------------------------------------------------------------------------
// Loads

void SimulatedMax::QueueLoadFailure(Format format, const std::string& adUnitId, MaxErrorInfo error) {
  // Failures found at once are queued as well, so the caller's Load or CreateBanner returns before
  // its handler hears of them. The lambda holds its own copies of the id and the error.
  pump_.Push(Now(), [this, format, adUnitId, error] {
    if (format == Format::Banner) {
      banner.onAdLoadFailed.Invoke(adUnitId, error);
    } else {
      CallbacksOf(format).onAdLoadFailed.Invoke(adUnitId, error);
    }
  });
}

void SimulatedMax::Load(Format format, const std::string& adUnitId) {
  std::unique_lock lock(mutex_);
  // Both refusals come before units_ is touched, so a refused load creates no unit and does not
  // appear in the debugger's counts.
  if (!initialized_) {
    QueueLoadFailure(format, adUnitId, Error(MaxErrorCode::Unspecified, "The SDK is not initialized"));
    return;
  }
  if (adUnitId.empty()) {
    QueueLoadFailure(format, adUnitId, Error(MaxErrorCode::InvalidAdUnitId, "The ad unit id is empty"));
    return;
  }
  const Key key{format, adUnitId};
  Unit& unit = units_[key];
  // A second request for a loading unit would make the first one's answer stale, and one for a
  // showing unit would overwrite the state and creative of the ad on screen. Neither raises an
  // event.
  if (unit.state == UnitState::Loading || unit.state == UnitState::Showing) {
    Log::Info(std::string(kName) + ": " + FormatName(format) + " " + Masked(adUnitId) + " is " +
              (unit.state == UnitState::Loading ? "already loading" : "showing") + "; load ignored");
    return;
  }
  // An expired app-open ad fails this test although its state is still Ready, and so goes on to a
  // fresh load.
  if (ReadyLocked(format, unit)) {
    // The ad in place stands; the caller still hears that it is loaded.
    pump_.Push(Now(), [this, format, adUnitId, info = InfoOf(format, adUnitId, unit)] {
      CallbacksOf(format).onAdLoaded.Invoke(adUnitId, info);
    });
    return;
  }
  // The closure ends in SendRequest, which locks mutex_ itself. The mutex is not recursive, so the
  // lock is released before the closure is handed over.
  auto send = StartLoad(key, unit);
  lock.unlock();
  OnMainThread(std::move(send));
}

std::function<void()> SimulatedMax::StartLoad(const Key& key, Unit& unit) {
  unit.state = UnitState::Loading;
  ++unit.loads;
  // The new number makes answers to this unit's earlier loads stale: SendRequest and CompleteLoad
  // both compare it before they change anything.
  const uint64_t generation = ++unit.generation;
  // The latency counts from the moment of asking, not from when the request goes out. Asked at
  // 10.0 with a latency of 0.5, the deadline is 10.5.
  const double deadline = Now() + config_.loadLatency;
  return [this, key, generation, deadline] { SendRequest(key, generation, deadline); };
}

void SimulatedMax::SendRequest(const Key& key, uint64_t generation, double deadline) {
  AdFetchRequest request;
  {
    std::lock_guard lock(mutex_);
    auto it = units_.find(key);
    // The unit may have been destroyed or loaded anew between StartLoad and this call; then no
    // request is sent.
    if (it == units_.end() || it->second.generation != generation) return;
    const bool isBanner = key.first == Format::Banner;
    request = {"max",
               ServerFormat(key.first),
               key.second,
               isBanner ? config_.bannerWidth : config_.fullScreenWidth,
               isBanner ? config_.bannerHeight : config_.fullScreenHeight,
               false};
  }
  const uint64_t id = Fetch(request, [this, key, generation, deadline](const AdFetchResult& r) {
    // The later of the two times wins. With a deadline of 10.5, an answer at 10.2 is applied at
    // 10.5 and one at 11.3 at 11.3. The answer is only queued here, so unit state changes in
    // CompleteLoad and not inside the fetch callback.
    pump_.Push(std::max(deadline, Now()), [this, key, generation, r] { CompleteLoad(key, generation, r); });
  });
  std::lock_guard lock(mutex_);
  // The lock was free during Fetch, so the unit is looked up again before the id is stored.
  // DestroyBanner needs that id to cancel the request.
  if (auto it = units_.find(key); it != units_.end() && it->second.generation == generation) it->second.fetchId = id;
}

void SimulatedMax::CompleteLoad(const Key& key, uint64_t generation, const AdFetchResult& result) {
  const Format format = key.first;
  // This refers to the key the queued event holds, not to the map's, so it stays valid if a
  // handler destroys the banner.
  const std::string& adUnitId = key.second;
  MaxSdkAdInfo info;
  MaxErrorInfo error;
  bool payBanner = false;
  {
    std::lock_guard lock(mutex_);
    auto it = units_.find(key);
    // An answer whose unit is gone, or whose generation is not the unit's latest, changes nothing
    // and raises no event.
    if (it == units_.end() || it->second.generation != generation) return;
    Unit& unit = it->second;
    unit.fetchId = 0;
    if (result.Ok()) {
      unit.state = UnitState::Ready;
      unit.creative = result.creative;
      unit.hasCreative = true;
      unit.loadedAt = Now();
      ++unit.fills;
      unit.lastNetwork = result.creative.networkName;
      ++networkFills_[result.creative.networkName];
      if (format == Format::Banner) {
        // A visible banner pays for the new creative now. A hidden one is marked unpaid, and
        // SetBannerVisible pays when it is shown.
        unit.impressed = payBanner = unit.visible;
      }
      info = InfoOf(format, adUnitId, unit);
    } else {
      error = ErrorOf(result);
      ++unit.failures;
      unit.lastError = error;
      // A banner whose refresh failed keeps the creative in place.
      unit.state = format == Format::Banner && unit.hasCreative ? UnitState::Ready : UnitState::Failed;
      Log::Info(std::string(kName) + ": " + FormatName(format) + " load for " + Masked(adUnitId) +
                " failed: " + MaxErrorCodeName(error.code));
    }
    // The next refresh counts from the end of this load, failed or not. A refresh begun at 30.0
    // and finished at 30.5, with an interval of 30, is followed by one at 60.5. With refresh off,
    // -1 means none is scheduled.
    if (format == Format::Banner) unit.nextRefreshAt = unit.autoRefresh ? Now() + config_.bannerRefreshSeconds : -1.0;
  }
  // The events use the copies taken under the lock, since the unit may change from here on. For a
  // banner, loaded comes before its revenue.
  if (format == Format::Banner) {
    if (!result.Ok()) {
      banner.onAdLoadFailed.Invoke(adUnitId, error);
      return;
    }
    banner.onAdLoaded.Invoke(adUnitId, info);
    if (payBanner) banner.onAdRevenuePaid.Invoke(adUnitId, info);
    return;
  }
  if (result.Ok()) {
    CallbacksOf(format).onAdLoaded.Invoke(adUnitId, info);
  } else {
    CallbacksOf(format).onAdLoadFailed.Invoke(adUnitId, error);
  }
}

bool SimulatedMax::ReadyLocked(Format format, const Unit& unit) const {
  if (unit.state != UnitState::Ready) return false;
  // Only app-open ads age. Expiry is worked out on each check rather than stored, so an ad loaded
  // at 100 with a lifetime of 14400 is ready until just before 14500, while its state remains
  // Ready.
  return format != Format::AppOpen || Now() < unit.loadedAt + config_.appOpenLifetime;
}

bool SimulatedMax::IsReady(Format format, const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  auto it = units_.find(Key{format, adUnitId});
  return it != units_.end() && ReadyLocked(format, it->second);
}

// ---------------------------------------------------------------------------------------------
// Shows

void SimulatedMax::Show(Format format, const std::string& adUnitId, const std::string& placement) {
  const double now = Now();
  const Key key{format, adUnitId};
  std::optional<MaxErrorInfo> refusal;
  MaxSdkAdInfo info;
  ShownFullScreenAd shown;
  uint64_t showId = 0;
  {
    std::lock_guard lock(mutex_);
    auto it = units_.find(key);
    // Covers a unit never loaded, one in another state and an expired app-open ad. Where a unit
    // exists, the failure event still describes it.
    if (it == units_.end() || !ReadyLocked(format, it->second)) {
      refusal = Error(MaxErrorCode::FullscreenAdNotReady, "The ad is not ready");
      if (it != units_.end()) info = InfoOf(format, adUnitId, it->second, placement);
    } else {
      Unit& unit = it->second;
      info = InfoOf(format, adUnitId, unit, placement);
      shown.sdk = kName;
      shown.format = ServerFormat(format);
      shown.adUnit = Masked(adUnitId);
      shown.creative = unit.creative;
      shown.shownAt = now;
      // A time of -1 means the event is not scheduled: no reward for other formats, and no
      // automatic hiding when displaySeconds is 0.
      shown.rewardAt = format == Format::Rewarded ? now + config_.rewardSeconds : -1.0;
      shown.closesAt = config_.displaySeconds > 0 ? now + config_.displaySeconds : -1.0;
      // The screen is claimed before the unit changes. A result of 0 means it was refused, and the
      // unit stays Ready with its creative, so it can be shown later.
      showId = screen_.Begin(shown);
      if (showId == 0) {
        refusal = Error(MaxErrorCode::FullscreenAdAlreadyShowing, "Another ad is showing");
      } else {
        unit.state = UnitState::Showing;
        unit.showId = showId;
        ++unit.shows;
        shownUnit_ = key;
      }
    }
  }
  if (refusal) {
    Log::Info(std::string(kName) + ": " + FormatName(format) + " " + Masked(adUnitId) +
              " not shown: " + MaxErrorCodeName(refusal->code));
    pump_.Push(now, [this, format, adUnitId, error = *refusal, info] {
      CallbacksOf(format).onAdDisplayFailed.Invoke(adUnitId, error, info);
    });
    return;
  }
  Log::Info(std::string(kName) + ": showing " + FormatName(format) + " " + shown.adUnit);
  // One queued entry raises both events, which keeps displayed ahead of revenue with nothing
  // queued in between.
  pump_.Push(now, [this, format, adUnitId, info] {
    CallbacksOf(format).onAdDisplayed.Invoke(adUnitId, info);
    CallbacksOf(format).onAdRevenuePaid.Invoke(adUnitId, info);
  });
  if (shown.rewardAt >= 0) {
    const MaxReward reward{shown.creative.rewardType, shown.creative.rewardAmount};
    // With the default times, a show at 100 has its reward due at 104 and its hiding at 105. The
    // show id ties the reward to this very show, and the event is raised only if the screen
    // accepts the payment.
    pump_.Push(shown.rewardAt, [this, showId, adUnitId, reward, info] {
      if (screen_.PayReward(showId)) rewarded.onAdReceivedReward.Invoke(adUnitId, reward, info);
    });
  }
  if (shown.closesAt >= 0) QueueHide(key, showId, info, shown.closesAt);
}

void SimulatedMax::QueueHide(const Key& key, uint64_t showId, MaxSdkAdInfo info, double due) {
  pump_.Push(due, [this, key, showId, info] {
    // A show can have two hides queued, one from its timer and one from CloseShownAd. End must
    // accept the show id before anything changes, so a hide for a show already ended raises no
    // second hidden event.
    if (!screen_.End(showId, Now())) return;
    {
      std::lock_guard lock(mutex_);
      // The id check keeps a late hide from resetting a unit that belongs to a different show.
      if (auto it = units_.find(key); it != units_.end() && it->second.showId == showId) {
        // Shown once: the unit needs a new load.
        it->second.state = UnitState::Idle;
        it->second.hasCreative = false;
      }
      if (shownUnit_ == key) shownUnit_.reset();
    }
    CallbacksOf(key.first).onAdHidden.Invoke(key.second, info);
  });
}

bool SimulatedMax::CloseShownAd() {
  // The id is read before the unit, and QueueHide carries it along, so if that show ends in the
  // meantime the queued hide is turned down by End.
  const uint64_t showId = screen_.currentId();
  if (showId == 0) return false;
  Key key;
  MaxSdkAdInfo info;
  {
    std::lock_guard lock(mutex_);
    if (!shownUnit_) return false;
    key = *shownUnit_;
    if (auto it = units_.find(key); it != units_.end()) info = InfoOf(key.first, key.second, it->second);
  }
  // Nothing is hidden yet when this returns: the unit stays Showing until the queued event runs.
  QueueHide(key, showId, info, Now());
  return true;
}

bool SimulatedMax::ClickShownAd() {
  // Click answers 0 when there is nothing to click or the ad was clicked already, so one show
  // yields at most one clicked event.
  if (screen_.Click() == 0) return false;
  Key key;
  MaxSdkAdInfo info;
  {
    std::lock_guard lock(mutex_);
    if (!shownUnit_) return false;
    key = *shownUnit_;
    if (auto it = units_.find(key); it != units_.end()) info = InfoOf(key.first, key.second, it->second);
  }
  pump_.Push(Now(), [this, key, info] { CallbacksOf(key.first).onAdClicked.Invoke(key.second, info); });
  return true;
}

// ---------------------------------------------------------------------------------------------
// Banners

void SimulatedMax::CreateBanner(const std::string& adUnitId, MaxBannerPosition position) {
  std::unique_lock lock(mutex_);
  if (!initialized_) {
    QueueLoadFailure(Format::Banner, adUnitId, Error(MaxErrorCode::Unspecified, "The SDK is not initialized"));
    return;
  }
  const Key key{Format::Banner, adUnitId};
  // Checked before units_[key], which would insert a unit. An existing banner keeps its position,
  // creative and schedule, and the caller gets a warning in the log but no event.
  if (units_.count(key) != 0) {
    Log::Warning(std::string(kName) + ": banner " + Masked(adUnitId) + " already exists; create ignored");
    return;
  }
  Unit& unit = units_[key];
  unit.position = position;
  auto send = StartLoad(key, unit);
  lock.unlock();
  OnMainThread(std::move(send));
}

void SimulatedMax::SetBannerBackgroundColor(const std::string& adUnitId, MaxColor color) {
  std::lock_guard lock(mutex_);
  if (auto it = units_.find(Key{Format::Banner, adUnitId}); it != units_.end()) it->second.background = color;
}

void SimulatedMax::SetBannerVisible(const std::string& adUnitId, bool visible) {
  MaxSdkAdInfo info;
  {
    std::lock_guard lock(mutex_);
    auto it = units_.find(Key{Format::Banner, adUnitId});
    if (it == units_.end()) return;
    Unit& unit = it->second;
    // Stored before the early return, because a load still under way reads it in CompleteLoad to
    // decide whether to pay at once.
    unit.visible = visible;
    // Hiding does not clear impressed, so showing, hiding and showing again pays once for the same
    // creative. The next successful load sets the flag anew.
    if (!visible || !unit.hasCreative || unit.impressed) return;
    unit.impressed = true;
    info = InfoOf(Format::Banner, adUnitId, unit);
  }
  // A creative that loaded while hidden pays when it first shows.
  pump_.Push(Now(), [this, adUnitId, info] { banner.onAdRevenuePaid.Invoke(adUnitId, info); });
}

void SimulatedMax::SetAutoRefresh(const std::string& adUnitId, bool on) {
  std::lock_guard lock(mutex_);
  auto it = units_.find(Key{Format::Banner, adUnitId});
  if (it == units_.end()) return;
  Unit& unit = it->second;
  unit.autoRefresh = on;
  if (!on) {
    unit.nextRefreshAt = -1;
  } else if (unit.nextRefreshAt < 0 && unit.state != UnitState::Loading) {
    // Starting a running refresh keeps its schedule; a stopped one picks up a full interval on.
    unit.nextRefreshAt = Now() + config_.bannerRefreshSeconds;
  }
}

void SimulatedMax::DestroyBanner(const std::string& adUnitId) {
  uint64_t fetchId = 0;
  {
    std::lock_guard lock(mutex_);
    auto it = units_.find(Key{Format::Banner, adUnitId});
    if (it == units_.end()) return;
    // Read before the erase, which destroys the unit and invalidates the iterator. An id of 0
    // means there is no recorded request to cancel.
    fetchId = it->second.fetchId;
    units_.erase(it);
  }
  if (fetchId != 0) OnMainThread([this, fetchId] { fetcher_.Cancel(fetchId); });
}

std::vector<ShownBanner> SimulatedMax::banners() const {
  std::lock_guard lock(mutex_);
  std::vector<ShownBanner> out;
  for (const auto& [key, unit] : units_) {
    if (key.first != Format::Banner) continue;
    ShownBanner b;
    b.sdk = kName;
    b.adUnit = Masked(key.second);
    b.position = MaxBannerPositionName(unit.position);
    b.widthDp = config_.bannerWidth;
    b.heightDp = config_.bannerHeight;
    b.visible = unit.visible;
    // The creative counts rather than the state, so a banner stays loaded while it refreshes or
    // after a refresh has failed.
    b.loaded = unit.hasCreative;
    if (unit.hasCreative) b.creative = unit.creative;
    b.background = {unit.background.r, unit.background.g, unit.background.b, unit.background.a};
    // Takes the fills, so only loads that brought a creative are counted, not those still running
    // or failed.
    b.loads = unit.fills;
    b.autoRefresh = unit.autoRefresh;
    out.push_back(std::move(b));
  }
  return out;
}

// Gathers the due refreshes under the lock and sends them after releasing it, since SendRequest
// locks mutex_ itself.
void SimulatedMax::Step(double now) {
  std::vector<std::function<void()>> sends;
  {
    std::lock_guard lock(mutex_);
    for (auto& [key, unit] : units_) {
      if (key.first != Format::Banner || !unit.autoRefresh || unit.state == UnitState::Loading) continue;
      if (unit.nextRefreshAt < 0 || now < unit.nextRefreshAt) continue;
      // Cleared until CompleteLoad schedules the next refresh, so a banner has one refresh under
      // way at a time.
      unit.nextRefreshAt = -1;
      sends.push_back(StartLoad(key, unit));
    }
  }
  // On the main thread already: the requests go out at once.
  for (const auto& send : sends) send();
}

// ---------------------------------------------------------------------------------------------
// Mediation debugger

void SimulatedMax::ShowMediationDebugger() {
  std::lock_guard lock(mutex_);
  debuggerShowing_ = true;
  Log::Info(std::string(kName) + ": mediation debugger opened");
}

void SimulatedMax::HideMediationDebugger() {
  std::lock_guard lock(mutex_);
  debuggerShowing_ = false;
}

bool SimulatedMax::mediationDebuggerShowing() const {
  std::lock_guard lock(mutex_);
  return debuggerShowing_;
}

MaxMediationDebuggerReport SimulatedMax::MediationDebugger() const {
  std::lock_guard lock(mutex_);
  MaxMediationDebuggerReport report;
  report.sdkVersion = kSdkVersion;
  // An unset key is reported as empty instead of being passed to Masked, so the report shows that
  // none was given.
  report.sdkKey = sdkKey_.empty() ? std::string() : Masked(sdkKey_);
  report.initialized = initialized_;
  report.showing = debuggerShowing_;
  for (const AdapterRow& row : kAdapters) {
    // Uses find because operator[] would insert an entry and cannot be called in a const method; a
    // network with no fills so far is absent and reported as 0.
    auto fills = networkFills_.find(row.network);
    report.networks.push_back({row.network, row.adapterClassName, row.adapterVersion, row.sdkVersion,
                               initialized_ ? "Initialized" : "Not initialized",
                               fills == networkFills_.end() ? 0 : fills->second});
  }
  for (const auto& [key, unit] : units_) {
    MaxAdUnitInfo info;
    info.adUnit = Masked(key.second);
    info.format = FormatName(key.first);
    switch (unit.state) {
      case UnitState::Idle:
        info.state = "Idle";
        break;
      case UnitState::Loading:
        info.state = "Loading";
        break;
      case UnitState::Ready:
        // Expired is not a stored state: it is a Ready unit that ReadyLocked turns down, which
        // happens only to app-open ads past their lifetime.
        info.state = ReadyLocked(key.first, unit) ? "Ready" : "Expired";
        break;
      case UnitState::Showing:
        info.state = "Showing";
        break;
      case UnitState::Failed:
        info.state = "Failed";
        break;
    }
    info.loads = unit.loads;
    info.fills = unit.fills;
    info.failures = unit.failures;
    info.shows = unit.shows;
    info.lastNetwork = unit.lastNetwork;
    info.lastError = unit.lastError;
    report.adUnits.push_back(std::move(info));
  }
  return report;
}

}  // namespace tw
